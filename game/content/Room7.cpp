// Room 7: the hallway with the wardrobe.
#include "game/content/RoomTables.h"

namespace game {

// Shorts and socks are tied to Drawer by name in both directions. The other rows stand alone, with
// one or two start anchors and no partner to keep in step.
void FillRoom7(RoomTable& t) {
    using enum ToolType;
    Add(t, "Cobweb*1", Clean(duster).Starts("A1").StartRot(-15));
    Add(t, "Cobweb*2", Clean(duster).Starts("A2"));
    Add(t, "Cobweb*3", Clean(duster).Scale(35, 35).Starts("A3"));
    Add(t, "Stain*1", Clean(sponge).Starts("A4"));
    Add(t, "Stain*2", Clean(sponge).Scale(35, 35).Starts("A5"));
    Add(t, "Stain*3", Clean(sponge).Scale(33, 33).Starts("A6"));
    Add(t, "Dirt*1", Clean(brush).Scale(36, 36).Starts("A7"));
    Add(t, "Dirt*2", Clean(brush).Scale(36, 36).Starts("A8"));
    Add(t, "Dirt*3", Clean(brush).Starts("A9"));
    // The open drawer fades once the shorts and socks have shrunk away inside it.
    Add(t, "Drawer", Erase().Scale(35, 35).Starts("A10").Items("Shorts;Sock1;Sock2;Sock3;Sock4"));
    // The three pictures start at 15, -10 and 20 degrees, so the second leans the other way, and
    // each ends at the near-zero 0.01.
    Add(t, "Picture1", Rotate().Scale(35, 35).Starts("A11").StartRot(15).EndRot(0.01f));
    Add(t, "Picture2", Rotate().Scale(35, 35).Starts("A12").StartRot(-10).EndRot(0.01f));
    Add(t, "Picture3", Rotate().Scale(35, 35).Starts("A13").StartRot(20).EndRot(0.01f));
    Add(t, "BrokenPlate", Dispose().Scale(35, 35).Starts("A14"));
    Add(t, "CrumpledPaper*1", Dispose().Scale(35, 35).Starts("A15"));
    Add(t, "CrumpledPaper*2", Dispose().Scale(35, 35).Starts("A16"));
    Add(t, "CrumpledPaper*3", Dispose().Scale(35, 35).Starts("A17").StartRot(25));
    Add(t, "AppleBad*1", Dispose().Scale(36, 36).Starts("A18"));
    Add(t, "AppleBad*2", Dispose().Scale(36, 36).Starts("A19"));
    Add(t, "BananaBad", Dispose().Scale(36, 36).Starts("A20"));
    Add(t, "Shoes1", Move().End("E1").Starts("A21"));
    Add(t, "Shoe2", Move().Scale(36, 36).End("E2").Starts("A22"));
    Add(t, "Shoe3", Move().Scale(36, 36).End("E3").Starts("A23"));
    Add(t, "Shoe4", Move().Scale(36, 36).End("E4").Starts("A24"));
    // Kicked over on its side; it stands up on the rack.
    Add(t, "Shoe5", Move().Scale(36, 36).End("E6").Starts("A25").StartRot(-90).EndRot(0.01f));
    // E5 goes to the stool and E6 to the shoe above, so the shoe rows skip a number. The stool
    // ends at -90 from the default start angle.
    Add(t, "Stool_A", ChangeSprite().Scale(35, 35).End("E5").Starts("A28").EndRot(-90));
    Add(t, "Vase_A", ChangeSprite().Scale(42, 42).End("E7").Starts("A26;A27").EndRot(0.01f));
    Add(t, "Knob_A", MoveAndChange().Scale(35, 35).End("E8").Starts("A29"));
    Add(t, "Vest_A", MoveAndChange().End("E9").Starts("A30;A31"));
    Add(t, "Sweater_A", MoveAndChange().End("E10").Starts("A32"));
    Add(t, "Benka_A", MoveAndChange().Scale(35, 35).End("E11").Starts("A33;A34"));
    Add(t, "Jacket_A", MoveAndChange().End("E12").Starts("A35;A36"));
    // The four rows above give no EndRot and keep the record's default; this one ends at 90
    // degrees.
    Add(t, "Shirt_A", MoveAndChange().Scale(35, 35).End("E13").Starts("A37").EndRot(90));
    // A row that names Drawer must also be in the drawer's Items list, and the other way round. A
    // new garment missing from that list is reported as not listed by its holder.
    Add(t, "Shorts", Move().Scale(35, 35).EndScale(0.001f).End("E14").Starts("A38").Holder("Drawer", true));
    Add(t, "Sock1", Move().Scale(35, 35).EndScale(0.001f).End("E15").Starts("A39").Holder("Drawer", true));
    Add(t, "Sock2", Move().Scale(35, 35).EndScale(0.001f).End("E16").Starts("A40").Holder("Drawer", true));
    Add(t, "Sock3", Move().Scale(35, 35).EndScale(0.001f).End("E17").Starts("A41").Holder("Drawer", true));
    // The socks have four separate names and are not starred copies of one, so the drawer's list
    // can name each of them.
    Add(t, "Sock4", Move().Scale(35, 35).EndScale(0.001f).End("E18").Starts("A42").Holder("Drawer", true));
}

} // namespace game
