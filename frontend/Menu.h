#pragma once
// The weapon menu: a small 3D scene with the four weapons as models. Weapons unlocked
// so far stand as full models, the others as placeholders. A tap on a model stores
// its menu number under GamePrefsKeys::Player_Weapon, the model glides up to the camera while the
// camera plays its way out ("Back"), and 1.5 s later the game scene ("SampleScene")
// opens with that weapon in hand. Taps after the choice are ignored.
//
// The models are meshes with colliders only: no weapon code runs here (weapons write
// their ammunition to the saves when they are made).
#include <vector>

#include "platform/Component.h"

namespace sf {

class Menu : public Component {
    SF_COMPONENT(Menu)
public:
    std::vector<Ref<GameObject>> weapons;       // entry k: the model of menu number k
    std::vector<Ref<GameObject>> weapon_ghosts;  // the placeholders, indexed like weapons
    Ref<GameObject> gdprScreen;                 // held by the scene; unused here

    template <class V>
    void Visit(V& v) {
        v("weapons", weapons);
        v("weapon_ghosts", weapon_ghosts);
        v("gdprScreen", gdprScreen);
    }

    // Resolves the tap of this frame to a model and chooses it.
    void CheckTap();
    // Stores the choice and leaves for the game scene.
    void SetWeaponType(int weaponNum);

    int Unlocked() const { return unlocked; }
    bool InAction() const { return inAction; }
    // The menu number of a model's object name, or -1.
    static int WeaponNumber(std::string_view objectName);

    void Start() override;
    void Update() override;

private:
    Routine GoPlay();
    void Glide();

    int unlocked = 0;            // highest unlocked menu number, 0..3
    bool inAction = false;       // a weapon has been chosen
    Ref<Transform> lerpedMoveTr; // the chosen model, gliding to the camera
};

}  // namespace sf
