// Room 3: the kitchen.
#include "game/content/RoomTables.h"

namespace game {

// Clean rows stand first because CheckTableRules reports a clean row that follows another kind. A
// row may name a holder that is added further down, since the links are looked up in the filled
// table.
void FillRoom3(RoomTable& t) {
    using enum ToolType;
    Add(t, "Cobweb*1", Clean(duster).Scale(40, 40).Starts("A1"));
    Add(t, "Cobweb*2", Clean(duster).Scale(33, 33).Starts("A2").StartRot(-25));
    Add(t, "Dirt*1", Clean(brush).Scale(36, 36).Starts("A3"));
    Add(t, "Dirt*2", Clean(brush).Scale(36, 36).Starts("A4"));
    Add(t, "Stain*1", Clean(sponge).Scale(35, 35).Starts("A5"));
    Add(t, "Stain*2", Clean(sponge).Scale(35, 35).Starts("A6").StartRot(30));
    Add(t, "Stain*3", Clean(sponge).Scale(30, 30).Starts("A7"));
    Add(t, "AppleBad*1", Dispose().Scale(35, 35).Starts("A8"));
    Add(t, "AppleBad*2", Dispose().Scale(35, 35).Starts("A9"));
    Add(t, "CrumpledPaper*1", Dispose().Scale(36, 36).Starts("A10"));
    Add(t, "CrumpledPaper*2", Dispose().Scale(36, 36).Starts("A11"));
    Add(t, "BrokenPlate", Dispose().Scale(42, 42).Starts("A12"));
    Add(t, "BananaBad", Dispose().Scale(36, 36).Starts("A16"));
    // The link to Door_A is written twice: here as the holder and there in its Items list.
    // Changing one side alone makes CheckTableRules report a problem.
    Add(t, "Cup", Move().Scale(36, 36).End("E1").Starts("A13").Holder("Door_A", true));
    // Either cactus may take either sill spot.
    Add(t, "Cactus*1", Move().Scale(36, 36).End("E2").Starts("A14").Alt("E3", "Cactus"));
    // The mirror of the row above: E3 first, E2 as the alternative. The end-anchor rule compares
    // the End values and not the Alt ones, so the two rows may name each other's anchor without a
    // clash.
    Add(t, "Cactus*2", Move().Scale(36, 36).End("E3").Starts("A15").Alt("E2", "Cactus"));
    Add(t, "Vinegar", Move().Scale(42, 42).End("E4").Starts("A17"));
    Add(t, "Bread", Move().Scale(42, 42).End("E5").Starts("A18").Holder("BreadBoxLid_A", true));
    // The cupboard door closes over the cups and the plate, so it waits for all three.
    Add(t, "Door_A",
        ChangeSprite().Scale(35, 35).End("E6").Starts("A19").StartRot(90).EndRot(0.01f).Items("Cup;Cup2_B;Plate_B"));
    Add(t, "BreadBoxLid_A", ChangeSprite().Scale(35, 35).End("E7").Starts("A20").Items("Bread"));
    // Door_A lists this row as Cup2_B: the holder check looks for the finished name, not for the
    // key.
    Add(t, "Cup2_A",
        MoveAndChange().Scale(35, 35).End("E8").Starts("A21").StartRot(90).EndRot(-1).Holder("Door_A", true));
    Add(t, "Plate_A", MoveAndChange().Scale(35, 35).End("E9").Starts("A22").Holder("Door_A", true));
    Add(t, "Salt_A", MoveAndChange().Scale(35, 35).End("E10").Starts("A23"));
    Add(t, "Heart_A", MoveAndChange().Scale(35, 35).End("E11").Starts("A24"));
    // Two start anchors, split at the semicolon. Both A25 and A31 count as taken by this row, so
    // no other row may start at either.
    Add(t, "CuttingBoard_A", MoveAndChange().End("E12").Starts("A25;A31").EndRot(0.01f));
    // The cutlery lies sideways on the counter and hangs upright on the rail.
    Add(t, "Fork_A", MoveAndChange().Scale(36, 36).End("E13").Starts("A26").StartRot(90).EndRot(0.01f));
    Add(t, "Spoon_A", MoveAndChange().Scale(36, 36).End("E14").Starts("A27").StartRot(90).EndRot(0.01f));
    Add(t, "Knife_A", MoveAndChange().End("E15").Starts("A28;A32").EndRot(0.01f));
    Add(t, "Glowe_A", MoveAndChange().Scale(35, 35).End("E16").Starts("A29"));
    Add(t, "TeaTowel_A", MoveAndChange().End("E17").Starts("A30"));
}

} // namespace game
