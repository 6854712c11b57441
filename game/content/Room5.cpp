// Room 5: the study.
#include "game/content/RoomTables.h"

namespace game {

// End anchors follow no order here: the books take E12 to E15 before later rows take E4 to E11.
// CheckTableRules tests that they are unique, so a new row needs an unused End.
void FillRoom5(RoomTable& t) {
    using enum ToolType;
    Add(t, "Cobweb*1", Clean(duster).Starts("A1"));
    Add(t, "Cobweb*2", Clean(duster).Starts("A2"));
    Add(t, "Cobweb*3", Clean(duster).Scale(35, 35).Starts("A3").StartRot(45));
    Add(t, "Stain*1", Clean(sponge).Scale(35, 35).Starts("A4").StartRot(-20));
    Add(t, "Stain*2", Clean(sponge).Scale(33, 33).Starts("A6"));
    Add(t, "Stain*3", Clean(sponge).Scale(30, 30).Starts("A7"));
    Add(t, "Dirt*1", Clean(brush).Scale(36, 36).Starts("A11"));
    Add(t, "Dirt*2", Clean(brush).Scale(36, 36).Starts("A12"));
    Add(t, "Dirt*3", Clean(brush).Scale(36, 36).Starts("A13"));
    // The desk things go into the pen pot at a slant.
    Add(t, "Scissors_A", MoveAndChange().End("E1").Starts("A5").EndRot(91));
    Add(t, "Pen_A", MoveAndChange().Scale(35, 35).End("E2").Starts("A14").EndRot(0.01f));
    Add(t, "Pencil_A", MoveAndChange().End("E3").Starts("A8;A9").EndRot(85));
    Add(t, "PinkBook_A", MoveAndChange().End("E12").Starts("A24;A36"));
    // Books lying flat stand up on the shelf, each at the size of its shelf slot.
    Add(t, "GreenBook_A",
        MoveAndChange().Scale(55, 55).EndScale(0.7f).End("E13").Starts("A39").StartRot(-90).EndRot(0.01f));
    // Without a Scale call the record's default size applies, and just the end factor of 0.8 is
    // set here. Going from -90 to nearly 0 makes a quarter turn.
    Add(t, "BlueBook_A", MoveAndChange().EndScale(0.8f).End("E14").Starts("A41").StartRot(-90).EndRot(0.01f));
    // A factor above 1, so this book grows at its slot, where the green one has 0.7 and the blue
    // one 0.8. It gives no StartRot and begins at the default angle.
    Add(t, "BrownBook_A", MoveAndChange().EndScale(1.2f).End("E15").Starts("A42").EndRot(0.01f));
    Add(t, "LampSpring_A", ChangeSprite().End("E4").Starts("A10").EndRot(42));
    Add(t, "Vase_A", ChangeSprite().Scale(42, 42).End("E5").Starts("A15").EndRot(0.01f));
    Add(t, "Box", Move().Scale(42, 42).End("E6").Starts("A16;A17"));
    Add(t, "Quill", Move().Scale(35, 35).End("E7").Starts("A18;A35"));
    Add(t, "PinkCandle", Move().Scale(35, 35).End("E8").Starts("A19"));
    Add(t, "PalmTree", Move().End("E9").Starts("A20"));
    Add(t, "BlueCandle", Move().Scale(35, 35).End("E10").Starts("A21;A37"));
    Add(t, "CoffeeCup", Move().Scale(35, 35).End("E11").Starts("A22;A23"));
    Add(t, "Paper", Dispose().Scale(36, 36).Starts("A27"));
    Add(t, "BrokenPlate", Dispose().Scale(35, 35).Starts("A28"));
    // A29 and A30 both belong to this row and A31 to the next, so the two papers take up three
    // start anchors.
    Add(t, "CrumpledPaper1*1", Dispose().Scale(35, 35).Starts("A29;A30"));
    Add(t, "CrumpledPaper1*2", Dispose().Scale(35, 35).Starts("A31"));
    Add(t, "Apple", Dispose().Scale(36, 36).Starts("A32;A33"));
    Add(t, "Banana", Dispose().Scale(36, 36).Starts("A34"));
    Add(t, "Painting3", Rotate().Starts("A25").EndRot(-8));
    Add(t, "Painting2", Rotate().Starts("A26").EndRot(6));
    Add(t, "Chandelier", Rotate().Starts("A38").StartRot(8).EndRot(-2));
    Add(t, "Clock", Rotate().Scale(53, 53).Starts("A43").EndRot(-5));
    // An erase row with neither End nor Items: it has no place to go to and lists nothing that
    // goes into it.
    Add(t, "Curtain", Erase().Scale(110, 110).Starts("A40"));
}

} // namespace game
