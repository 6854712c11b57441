// Room 8: the dressing room.
#include "game/content/RoomTables.h"

namespace game {

// Two holders collect items here, Drawer with three and Door_A with nine. Both are added before
// the items that name them; CheckTableRules looks the links up by key in the filled table, so
// either order passes.
void FillRoom8(RoomTable& t) {
    using enum ToolType;
    Add(t, "Cobweb*1", Clean(duster).Starts("A1"));
    Add(t, "Cobweb*2", Clean(duster).Scale(40, 40).Starts("A2"));
    Add(t, "Cobweb*3", Clean(duster).Scale(35, 35).Starts("A3"));
    Add(t, "Stain*1", Clean(sponge).Scale(35, 35).Starts("A4"));
    Add(t, "Stain*2", Clean(sponge).Scale(38, 38).Starts("A5").StartRot(120));
    Add(t, "Stain*3", Clean(sponge).Scale(30, 40).Starts("A6"));
    Add(t, "Dirt*1", Clean(brush).Scale(30, 25).Starts("A7"));
    Add(t, "Dirt*2", Clean(brush).Scale(30, 25).Starts("A8"));
    Add(t, "Dirt*3", Clean(brush).Scale(30, 25).Starts("A9"));
    // The drawer is erased in place and so has no End. Its list names the three jewellery rows at
    // the bottom of the table.
    Add(t, "Drawer", Erase().Scale(36, 36).Starts("A10").Items("Bracelete;Necklace;Tiara"));
    // The cabinet door closes only over the whole set of hair things.
    Add(t, "Door_A",
        ChangeSprite().Scale(34, 35).End("E1").Starts("A11").EndRot(0.01f).Items(
            "Comb;Wig2;Wig1;HairStraightener;HairCurlers;HairDryer;HairBrushFlat;HairBrushRound;Powder"));
    Add(t, "Perfume_A", ChangeSprite().Scale(55, 55).End("E2").Starts("A12").EndRot(0.01f));
    Add(t, "Poster_A", ChangeSprite().Scale(21, 22).End("E3").Starts("A13").EndRot(0.01f));
    Add(t, "GreenBook_A", MoveAndChange().Scale(51, 51).EndScale(0.7f).End("E4").Starts("A14"));
    Add(t, "PinkBook_A", MoveAndChange().Scale(51, 51).EndScale(0.7f).End("E5").Starts("A15"));
    Add(t, "Shoe_A", MoveAndChange().Scale(42, 42).End("E6").Starts("A16"));
    Add(t, "Brush_A", MoveAndChange().Scale(35, 35).End("E7").Starts("A17"));
    Add(t, "Flower_A", MoveAndChange().Scale(36, 36).End("E8").Starts("A18").EndRot(0.01f));
    Add(t, "EyeShadow_A", MoveAndChange().Scale(35, 35).End("E9").Starts("A19"));
    Add(t, "Brush2_A", MoveAndChange().Scale(35, 35).End("E10").Starts("A20"));
    Add(t, "Chandelier", Rotate().Scale(40, 40).Starts("A21").StartRot(5).EndRot(-2));
    Add(t, "Lamp", Rotate().Scale(30, 30).Starts("A22").EndRot(5));
    Add(t, "Picture1", Rotate().Scale(25, 25).Starts("A23").EndRot(-9));
    // Turns from -18 to -3, which is 15 degrees, and stops short of upright: the goal is the given
    // end angle, not zero.
    Add(t, "Picture2", Rotate().Scale(30, 30).Starts("A24").StartRot(-18).EndRot(-3));
    Add(t, "CandlePink", Move().Scale(36, 36).End("E11").Starts("A25"));
    Add(t, "CandleWhite", Move().Scale(36, 36).End("E12").Starts("A26"));
    // Powder goes behind Door_A just as the hair things do, so it needs both the Holder here and
    // its entry in the door's list. Perfume2 below has no holder and must stay out of that list.
    Add(t, "Powder", Move().Scale(32, 32).EndScale(0.8f).End("E13").Starts("A27").Holder("Door_A", true));
    Add(t, "Perfume2", Move().End("E14").Starts("A28"));
    Add(t, "HairBrushRound", Move().Scale(36, 36).EndScale(0.7f).End("E15").Starts("A29").Holder("Door_A", true));
    Add(t, "HairBrushFlat",
        Move().Scale(36, 36).EndScale(0.7f).End("E16").Starts("A30").StartRot(90).Holder("Door_A", true));
    // The dryer has the end factor 0.6, the brushes, curlers and straightener 0.7, the wigs and
    // comb 0.8: each row sets its own, as the holder passes none on.
    Add(t, "HairDryer", Move().Scale(28, 28).EndScale(0.6f).End("E17").Starts("A31").Holder("Door_A", true));
    Add(t, "HairCurlers", Move().Scale(36, 36).EndScale(0.7f).End("E18").Starts("A32").Holder("Door_A", true));
    Add(t, "HairStraightener", Move().Scale(30, 30).EndScale(0.7f).End("E19").Starts("A33").Holder("Door_A", true));
    Add(t, "Wig1", Move().Scale(30, 30).EndScale(0.8f).End("E20").Starts("A34").Holder("Door_A", true));
    Add(t, "Wig2", Move().Scale(30, 30).EndScale(0.8f).End("E21").Starts("A35").Holder("Door_A", true));
    // One more item for the door needs a row with this holder and an entry in the list at Door_A,
    // otherwise one of the two holder rules reports it.
    Add(t, "Comb", Move().Scale(33, 33).EndScale(0.8f).End("E22").Starts("A36").Holder("Door_A", true));
    // Jewellery shrinks to fit the drawer.
    Add(t, "Bracelete", Move().Scale(33, 33).EndScale(0.45f).End("E23").Starts("A37").Holder("Drawer", true));
    Add(t, "Necklace", Move().Scale(33, 33).EndScale(0.45f).End("E24").Starts("A38").Holder("Drawer", true));
    // The three pieces share the size 33 and the factor 0.45 and differ just in key and anchors.
    Add(t, "Tiara", Move().Scale(33, 33).EndScale(0.45f).End("E25").Starts("A39").Holder("Drawer", true));
}

} // namespace game
