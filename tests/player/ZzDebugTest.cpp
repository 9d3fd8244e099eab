/*
 * Prints which interface object, if any, lies under four screen points once the door is passed,
 * then the shots a tap at the first point fires; only passing the door is asserted.
 */
#include "player/PlayerScene.h"
#include "platform/ui/EventSystem.h"
namespace sf { namespace {
using Dbg = test::PlayerScene;
TEST_F(Dbg, Where) {
    Open("player/enemy_ahead.json");
    ASSERT_TRUE(PassTheDoor());
    for (Vec2 p : {Vec2{292, 455}, Vec2{270, 480}, Vec2{270, 360}, Vec2{100,100}}) {
        GameObject* o = ui::EventSystem::current()->RaycastObject(p);
        printf("%f %f -> %s\n", p.x, p.y, o ? o->name.c_str() : "-");
    }
    int shots = 0; CountShots(*player().WeaponHolder()->Weapon(), shots);
    // The tap is only queued, so frames must run before the count is read.
    Tap({292, 455}); engine.Step(3);
    printf("shots %d inanim %d speed %f\n", shots, player().InAnimation(), player().speed);
}
}}
