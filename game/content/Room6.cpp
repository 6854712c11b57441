// Room 6: the child's room.
#include "game/content/RoomTables.h"

namespace game {

// Two kinds of links tie rows together here: look-alike pairs point at each other through Alt, and
// the toys point at ToyChestLid_A through Holder. Renaming such a row means changing the strings
// in its partner rows too.
void FillRoom6(RoomTable& t) {
    using enum ToolType;
    Add(t, "Cobweb*1", Clean(duster).Starts("A1"));
    Add(t, "Cobweb*2", Clean(duster).Starts("A2;A3").StartRot(90));
    Add(t, "Cobweb*3", Clean(duster).Scale(35, 35).Starts("A4"));
    Add(t, "Stain*1", Clean(sponge).Scale(35, 35).Starts("A5;A6"));
    Add(t, "Stain*2", Clean(sponge).Scale(30, 30).Starts("A7"));
    Add(t, "Dirt*1", Clean(brush).Scale(30, 25).Starts("A8"));
    Add(t, "Dirt*2", Clean(brush).Scale(30, 25).Starts("A9"));
    Add(t, "Apple*1", Dispose().Scale(35, 35).Starts("A10"));
    Add(t, "Apple*2", Dispose().Scale(35, 35).Starts("A11").StartRot(-25));
    Add(t, "Banana", Dispose().Scale(36, 36).Starts("A12"));
    Add(t, "CrumpledPaper*1", Dispose().Scale(35, 35).Starts("A13"));
    Add(t, "CrumpledPaper*2", Dispose().Scale(35, 35).Starts("A14"));
    Add(t, "BrokenPlate", Dispose().Scale(42, 42).Starts("A15"));
    Add(t, "Poster", Rotate().Scale(35, 35).Starts("A16").StartRot(-13).EndRot(0.01f));
    Add(t, "MushrumShade", Rotate().Scale(35, 35).Starts("A17").StartRot(-20).EndRot(0.01f));
    Add(t, "O", Rotate().Scale(35, 35).Starts("A18").StartRot(70).EndRot(0.01f));
    Add(t, "Note", Rotate().Scale(35, 35).Starts("A19").StartRot(15).EndRot(0.01f));
    Add(t, "Painting", Rotate().Scale(35, 35).Starts("A20").StartRot(13).EndRot(0.01f));
    // Start and end angle are both 90, so the pot lies the same way at both ends. Both are written
    // out because a value left out falls back to the record's default, not to the other angle.
    Add(t, "TeaPot", Move().Scale(35, 35).End("E1").Starts("A21;A22").StartRot(90).EndRot(90));
    Add(t, "LavaLamp", Move().End("E2").Starts("A23"));
    // Look-alike pairs: each one fits either spot and then shows the look of the one that belongs there.
    Add(t, "FlowerPot1",
        Move().Scale(35, 35).End("E3").Starts("A24;A25").StartRot(-90).EndRot(-90).Alt("E4", "FlowerPot2"));
    // FlowerPot2 belongs at E4 and may take E3, where it shows the FlowerPot1 template. NeedsOf
    // also asks for the templates named in Alt.
    Add(t, "FlowerPot2",
        Move().Scale(35, 35).End("E4").Starts("A26;A27").StartRot(-90).EndRot(-90).Alt("E3", "FlowerPot1"));
    Add(t, "Lego1", Move().Scale(35, 35).End("E5").Starts("A28").Alt("E6", "Lego2"));
    Add(t, "Lego2", Move().Scale(35, 35).End("E6").Starts("A29;A30").Alt("E5", "Lego1"));
    Add(t, "Puppy", Move().Scale(35, 35).End("E7").Starts("A31").StartRot(90).EndRot(90));
    Add(t, "Kitty", Move().Scale(35, 35).End("E8").Starts("A32"));
    Add(t, "TeddyBear", Move().Scale(42, 42).End("E9").Starts("A33"));
    // The cups pair up like the pots: TeaCup1 at E12 shows TeaCup2. Two anchors with a single
    // template would be reported, since both Alt lists must have the same length.
    Add(t, "TeaCup1", Move().Scale(35, 35).End("E11").Starts("A36;A37").Alt("E12", "TeaCup2"));
    Add(t, "TeaCup2", Move().Scale(35, 35).End("E12").Starts("A38;A39").Alt("E11", "TeaCup1"));
    // Toys dropped in the chest shrink away inside it and go with its lid.
    Add(t, "LetterBricks", Move().EndScale(0.001f).End("E10").Starts("A34;A35").Holder("ToyChestLid_A", true));
    Add(t, "Ball", Move().Scale(35, 35).EndScale(0.001f).End("E13").Starts("A40").Holder("ToyChestLid_A", true));
    Add(t, "RubberDucky", Move().Scale(35, 35).EndScale(0.001f).End("E14").Starts("A41").Holder("ToyChestLid_A", true));
    Add(t, "Airplane", Move().Scale(35, 35).EndScale(0.001f).End("E15").Starts("A42").Holder("ToyChestLid_A", true));
    Add(t, "Car", Move().Scale(35, 35).EndScale(0.001f).End("E16").Starts("A43").Holder("ToyChestLid_A", true));
    Add(t, "Elephant", Move().Scale(25, 25).EndScale(0.001f).End("E17").Starts("A44").Holder("ToyChestLid_A", true));
    // The key and the entry in the lid's list have to agree letter for letter, Octopuss included,
    // because the rules compare plain strings.
    Add(t, "Octopuss", Move().Scale(25, 25).EndScale(0.001f).End("E18").Starts("A45").Holder("ToyChestLid_A", true));
    // The list holds all seven rows that name this lid as their holder. CheckTableRules accepts
    // its entries in any order, but each needs a row that goes into this key.
    Add(t, "ToyChestLid_A",
        ChangeSprite().Scale(35, 35).End("E19").Starts("A46").EndRot(0.01f).Items(
            "Ball;RubberDucky;Airplane;LetterBricks;Car;Elephant;Octopuss"));
    // Book_A ends at exactly 0, not the near-zero of the other upright items.
    Add(t, "Book_A", MoveAndChange().Scale(35, 35).End("E20").Starts("A47").EndRot(0));
    Add(t, "Book2_A", MoveAndChange().Scale(35, 35).End("E21").Starts("A48").EndRot(90));
}

} // namespace game
