// Room 2: the bathroom with the washing machine.
#include "game/content/RoomTables.h"

namespace game {

// Shorts, Sweater, Benkica, Sock1 and Sock2 are keys in Room 1 too; that is no clash, since keys
// need to be unique only within one table.
void FillRoom2(RoomTable& t) {
    using enum ToolType;
    Add(t, "Cobweb*1", Clean(duster).Scale(40, 40).Starts("A1"));
    Add(t, "Cobweb*2", Clean(duster).Scale(30, 30).Starts("A2;A3"));
    Add(t, "Stain*1", Clean(sponge).Scale(35, 35).Starts("A4").StartRot(148));
    Add(t, "Stain*2", Clean(sponge).Scale(30, 30).Starts("A5"));
    Add(t, "Dirt*1", Clean(brush).Scale(36, 36).Starts("A6;A7"));
    Add(t, "Dirt*2", Clean(brush).Scale(36, 36).Starts("A8;A9"));
    // The cabinet door only fades once the hair things are inside; they shrink away with it.
    Add(t, "Door",
        Erase().Scale(36, 35).Starts("A10").Items("HairCurlers;HairBrushRound;HairGel;HairDryer;HairBrushFlat"));
    // Holder repeats the key "Door", and that row's list names this item and the next four, so a
    // key changed here must change there as well. An end factor of 0.001 takes a scale of 36 to
    // 0.036.
    Add(t, "HairCurlers", Move().Scale(36, 36).EndScale(0.001f).End("E12").Starts("A22;A36").Holder("Door", true));
    Add(t, "HairBrushRound", Move().Scale(35, 35).EndScale(0.001f).End("E13").Starts("A23;A35").Holder("Door", true));
    Add(t, "HairGel", Move().Scale(36, 36).EndScale(0.001f).End("E15").Starts("A25").StartRot(90).Holder("Door", true));
    Add(t, "HairDryer", Move().Scale(30, 30).EndScale(0.001f).End("E16").Starts("A26;A37").Holder("Door", true));
    Add(t, "HairBrushFlat",
        Move().Scale(36, 36).EndScale(0.001f).End("E17").Starts("A27").StartRot(90).Holder("Door", true));
    // The Holder calls below repeat this key with its "_A", so the two spellings must stay equal;
    // FinishedName turns it into "DoorWashingMachine_B" for the finished look.
    Add(t, "DoorWashingMachine_A",
        ChangeSprite().Scale(40, 40).End("E11").Starts("A34").EndRot(90).Items("Shorts;Sweater;Benkica;Sock1;Sock2"));
    // The laundry stays visible behind the round glass, so it is not parented to the door.
    Add(t, "Shorts",
        Move().Scale(36, 36).EndScale(0.701f).End("E1").Starts("A11").Holder("DoorWashingMachine_A", false));
    Add(t, "Sweater",
        Move().Scale(36, 36).EndScale(0.701f).End("E2").Starts("A12").Holder("DoorWashingMachine_A", false));
    Add(t, "Benkica",
        Move().Scale(40, 40).EndScale(0.701f).End("E3").Starts("A13").Holder("DoorWashingMachine_A", false));
    Add(t, "Sock1",
        Move().Scale(36, 36).EndScale(0.701f).End("E4").Starts("A14").Holder("DoorWashingMachine_A", false));
    Add(t, "Sock2",
        Move().Scale(36, 36).EndScale(0.701f).End("E5").Starts("A15").Holder("DoorWashingMachine_A", false));
    // With no "*" in the key TemplateName returns it whole, so Apple1 and Apple2 name two
    // templates, not two copies of one as "Cobweb*1" and "Cobweb*2" do.
    Add(t, "Apple1", Move().Scale(35, 35).End("E6").Starts("A16"));
    Add(t, "Apple2", Move().Scale(35, 35).End("E7").Starts("A17"));
    Add(t, "ShampooPurple", Move().Scale(42, 42).End("E8").Starts("A18;A28"));
    Add(t, "Sponge", Move().Scale(36, 36).End("E9").Starts("A19"));
    Add(t, "SoapBotle", Move().Scale(42, 42).End("E10").Starts("A20;A29"));
    // The last four rows both move and change: such an item is dragged to its end anchor and
    // replaced there by the look FinishedName gives, "Towel_B" for this one.
    Add(t, "Towel_A", MoveAndChange().End("E14").Starts("A21;A30").EndRot(0.01f));
    Add(t, "HeartBottle_A", MoveAndChange().Scale(36, 36).End("E18").Starts("A24"));
    Add(t, "ToothBrush_A", MoveAndChange().Scale(35, 35).End("E19").Starts("A31").StartRot(90).EndRot(0.01f));
    Add(t, "ToothPaste_A", MoveAndChange().Scale(35, 35).End("E20").Starts("A32;A33").EndRot(0.01f));
}

} // namespace game
