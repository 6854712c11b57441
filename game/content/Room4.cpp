// Room 4: the living room.
#include "game/content/RoomTables.h"

namespace game {

// No row here has a holder or an item list, so CheckTableRules has no such links to match in this
// room. Clean rows still have to come before the others.
void FillRoom4(RoomTable& t) {
    using enum ToolType;
    Add(t, "Cobweb*1", Clean(duster).Starts("A1"));
    Add(t, "Cobweb*2", Clean(duster).Scale(38, 38).Starts("A2"));
    // The stains start at A5 and A6 and the dirt below at A3 and A4: anchor numbers need not
    // follow the row order, as long as no two rows share a start.
    Add(t, "Stain*1", Clean(sponge).Scale(35, 35).Starts("A5"));
    Add(t, "Stain*2", Clean(sponge).Scale(25, 35).Starts("A6"));
    Add(t, "Dirt*1", Clean(brush).Scale(30, 25).Starts("A3"));
    Add(t, "Dirt*2", Clean(brush).Scale(30, 25).Starts("A4"));
    // Crooked things: a tap turns them to their end angle, which is not always upright.
    Add(t, "Picture1", Rotate().Scale(30, 32).Starts("A7").EndRot(8));
    Add(t, "Picture2", Rotate().Scale(30, 32).Starts("A8").EndRot(-8));
    Add(t, "Lamp1", Rotate().Scale(36, 36).Starts("A9").EndRot(-33));
    Add(t, "Lamp3", Rotate().Scale(36, 36).Starts("A10").EndRot(-20));
    // Start and end lie on opposite sides of zero, 5 and -2, so 7 degrees apart. The four rotate
    // rows above give no StartRot and begin at the record's default.
    Add(t, "Chandelier", Rotate().Scale(36, 36).Starts("A11").StartRot(5).EndRot(-2));
    Add(t, "Crown", Rotate().Scale(36, 36).Starts("A12").StartRot(-15).EndRot(10));
    Add(t, "VaseAndFlowers", Rotate().Scale(30, 30).Starts("A13").EndRot(18));
    Add(t, "Blanket_A", MoveAndChange().End("E1").Starts("A14").EndRot(0.01f));
    Add(t, "BookBlue_A", MoveAndChange().Scale(35, 35).End("E2").Starts("A15"));
    Add(t, "BookPink_A", MoveAndChange().Scale(35, 35).End("E3").Starts("A16"));
    Add(t, "Doily_A", MoveAndChange().Scale(36, 36).End("E4").Starts("A17;A39"));
    Add(t, "Flowers_A", MoveAndChange().Scale(42, 42).End("E5").Starts("A18"));
    Add(t, "WheelScrew_A", MoveAndChange().Scale(35, 35).End("E6").Starts("A19"));
    Add(t, "Cushion_A", MoveAndChange().Scale(36, 36).End("E7").Starts("A20").EndRot(0.01f));
    Add(t, "Curtain_A", ChangeSprite().End("E8").Starts("A21").EndRot(0.01f));
    // The two cacti can swap ends, E9 and E10. Alt names the template Cactus, without the number
    // that tells the two keys apart.
    Add(t, "Cactus*1", Move().End("E9").Starts("A22").Alt("E10", "Cactus"));
    Add(t, "Cactus*2", Move().End("E10").Starts("A23").Alt("E9", "Cactus"));
    Add(t, "CandleBlue", Move().Scale(35, 35).End("E11").Starts("A24"));
    Add(t, "CandleWhite", Move().Scale(35, 35).End("E12").Starts("A25"));
    Add(t, "TeddyBear", Move().Scale(42, 42).End("E13").Starts("A26;A37"));
    Add(t, "CoffeeCup*1", Move().End("E14").Starts("A27;A40").Alt("E15", "CoffeeCup"));
    // Each cup has two start anchors and an exchangeable end. The starts are four different names,
    // A27, A40, A28 and A36, since rows may not share one.
    Add(t, "CoffeeCup*2", Move().End("E15").Starts("A28;A36").Alt("E14", "CoffeeCup"));
    Add(t, "Kitty", Move().Scale(36, 36).End("E16").Starts("A29;A38"));
    Add(t, "AppleBad*1", Dispose().Scale(35, 35).Starts("A30"));
    Add(t, "AppleBad*2", Dispose().Scale(35, 35).Starts("A31"));
    Add(t, "Paper", Dispose().Scale(36, 36).Starts("A32"));
    Add(t, "CrumpledPaper1*1", Dispose().Scale(35, 35).Starts("A33"));
    Add(t, "CrumpledPaper1*2", Dispose().Scale(35, 35).Starts("A34"));
    Add(t, "BananaBad", Dispose().Scale(36, 36).Starts("A35").StartRot(25));
}

} // namespace game
