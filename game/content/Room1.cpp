// Room 1: the bedroom.
#include "game/content/RoomTables.h"

namespace game {

// The table keeps row order, so moving a row changes the order in which the items are created. The
// Clean rows use only duster, sponge and brush, the three tools that ReturnRoomTools offers.
void FillRoom1(RoomTable& t) {
    using enum ToolType;
    // The part from "*" on keeps the two cobweb keys distinct, as a table refuses a repeated key,
    // while TemplateName gives "Cobweb" for both.
    Add(t, "Cobweb*1", Clean(duster).Scale(40, 40).Starts("A1;A3").StartRot(-45));
    Add(t, "Cobweb*2", Clean(duster).Scale(30, 30).Starts("A2"));
    Add(t, "Stain*1", Clean(sponge).Scale(35, 35).Starts("A4;A5").StartRot(-170));
    Add(t, "Stain*2", Clean(sponge).Scale(30, 30).Starts("A6").StartRot(28));
    Add(t, "Dirt*1", Clean(brush).Scale(40, 30).Starts("A7;A9"));
    Add(t, "Dirt*2", Clean(brush).Scale(40, 30).Starts("A8"));
    Add(t, "Pillow_A", MoveAndChange().Scale(35, 35).End("E2").Starts("A18;A34").EndRot(0.01f));
    Add(t, "Knob_A", MoveAndChange().Scale(35, 35).End("E5").Starts("A21;A30").EndRot(0.01f));
    Add(t, "Blanket_A", ChangeSprite().Scale(35, 35).End("E7").Starts("A23").EndRot(0.01f));
    Add(t, "LampShade_A", ChangeSprite().Scale(35, 35).End("E9").Starts("A25").EndRot(-90));
    // These five names are the keys of the rows below whose Holder is "Drawer"; a rename has to be
    // made in both places.
    Add(t, "Drawer",
        Erase().Scale(37, 35).Starts("A11").StartRot(90).EndRot(90).Items("Benkica;Sweater;Sock2;Sock1;Shorts"));
    Add(t, "Candle", Move().Scale(35, 35).End("E8").Starts("A24").EndRot(0.01f));
    Add(t, "Sweater", Move().Scale(35, 35).EndScale(0.6f).End("E1").Starts("A17;A32").Holder("Drawer", true));
    Add(t, "Benkica", Move().Scale(39, 39).EndScale(0.7f).End("E4").Starts("A20").Holder("Drawer", true));
    Add(t, "Sock2", Move().Scale(35, 35).EndScale(0.7f).End("E10").Starts("A26;A35").Holder("Drawer", true));
    Add(t, "Sock1", Move().EndScale(0.7f).End("E11").Starts("A27;A28;A33").Holder("Drawer", true));
    Add(t, "Shorts", Move().Scale(35, 35).EndScale(0.7f).End("E3").Starts("A19;A31").Holder("Drawer", true));
    // The three pictures start at -25, 15 and -15 and share the end rotation 0.01. They name no
    // End anchor, as KindOf gives rotate none.
    Add(t, "Picture1", Rotate().Starts("A15").StartRot(-25).EndRot(0.01f));
    Add(t, "Picture2", Rotate().Starts("A16").StartRot(15).EndRot(0.01f));
    Add(t, "Picture3", Rotate().Starts("A14").StartRot(-15).EndRot(0.01f));
    Add(t, "Rocket", Move().Scale(35, 35).End("E12").Starts("A29;A36").StartRot(90).EndRot(90));
    Add(t, "PalmTree", Move().End("E6").Starts("A10"));
    Add(t, "BabyMonitor", Move().Scale(35, 35).End("E14").Starts("A12"));
    Add(t, "PictureFrame", Move().Scale(35, 35).End("E15").Starts("A13").EndRot(0.01f));
}

} // namespace game
