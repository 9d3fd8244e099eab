#pragma once
// The weapon menu: a small 3D scene with the four weapons as models. Weapons unlocked
// so far stand as full models, the others as placeholders. A tap on a model stores
// its menu number under GamePrefsKeys::Player_Weapon, the model glides up to the camera while the
// camera plays its way out ("Back"), and 1.5 s later the game scene ("SampleScene")
// opens with that weapon in hand. Taps after the choice are ignored.
//
// Each model has its name beside it; a locked one carries a lock and the words that
// unlock it ("Beat the next boss"). A tap on a locked placeholder answers: the model
// shakes, a short sound plays and the words light up, and nothing is stored. The
// chosen weapon's line at the bottom says what it does.
//
// The models are meshes with colliders only: no weapon code runs here (weapons write
// their ammunition to the saves when they are made).
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"

namespace sf {

class Menu : public Component {
    SF_COMPONENT(Menu)
public:
    std::vector<Ref<GameObject>> weapons;        // entry k: the model of menu number k
    std::vector<Ref<GameObject>> weapon_ghosts;  // the placeholders, indexed like weapons
    Ref<GameObject> gdprScreen;                  // held by the scene; unused here
    std::vector<Ref<ui::Text>> names;            // entry k: the name of menu number k, beside its model
    std::vector<Ref<GameObject>> locks;          // entry k: the lock and its words, shown while locked
    std::vector<Ref<ui::Text>> lockWords;        // entry k: the words of that lock
    Ref<ui::Text> hint;                          // the bottom line: the ask, then what the choice does
    Ref<AudioSource> deniedSound;                // the answer to a tap on a locked weapon

    template <class V>
    void Visit(V& v) {
        v("weapons", weapons);
        v("weapon_ghosts", weapon_ghosts);
        v("gdprScreen", gdprScreen);
        v("names", names);
        v("locks", locks);
        v("lockWords", lockWords);
        v("hint", hint);
        v("deniedSound", deniedSound);
    }

    // Resolves the tap of this frame to a model and chooses it.
    void CheckTap();
    // Stores the choice and leaves for the game scene.
    void SetWeaponType(int weaponNum);
    // The answer to a tap on the locked weapon `weaponNum`: shake, sound, words lit.
    // Stores nothing and leaves the menu waiting.
    void LockedTap(int weaponNum);
    // The weapon's name on the menu and the line that says what it does.
    static std::string_view WeaponName(int weaponNum);
    static std::string_view WeaponLine(int weaponNum);
    // The words on a lock `bossesToGo` bosses away.
    static std::string UnlockWords(int bossesToGo);
    // How long the answer to a locked tap runs, real seconds.
    static constexpr float kDeniedSeconds = 0.6f;

    int Unlocked() const { return unlocked; }
    bool InAction() const { return inAction; }
    // The menu number of a model's object name, or -1.
    static int WeaponNumber(std::string_view objectName);

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    Routine GoPlay();
    void Glide();
    void PlaceLabels();
    void Answer(float dt);
    int LockedNumber(const GameObject& met) const;

    int unlocked = 0;             // highest unlocked menu number, 0..3
    bool inAction = false;        // a weapon has been chosen
    Ref<Transform> lerpedMoveTr;  // the chosen model, gliding to the camera
    int denied_ = -1;             // the locked weapon answering a tap, or -1
    float deniedAge_ = 0;
    Vec3 deniedHome_{0, 0, 0};  // where that placeholder stands when still
};

}  // namespace sf
