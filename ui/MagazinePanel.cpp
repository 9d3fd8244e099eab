/*
 * Polls the weapon slot of the injected player and turns its state into a short text. Update
 * compares four values with those last shown and calls Describe only when one differs.
 */
#include "ui/MagazinePanel.h"

#include "platform/Container.h"
#include "platform/ui/TextFormat.h"
#include "player/Player.h"
#include "player/WeaponHolder.h"

namespace sf {

SF_REGISTER_COMPONENT(MagazinePanel)

// A hub opened without a player (a screen on its own) shows nothing.
void MagazinePanel::Inject(Container& container) {
    if (container.IsBound<sf::Player>()) player = container.Resolve<sf::Player>();
}

// The order of the tests matters: a weapon with no magazine gives an empty text before the spent
// test could call it THROW.
std::string MagazinePanel::Describe(bool holding, int shotsLeft, int magazineSize, bool pickUpInReach) {
    if (!holding) return pickUpInReach ? "PICK UP" : "";
    if (magazineSize <= 0) return "";
    if (shotsLeft <= 0) return "THROW";
    return Format("{0}/{1}", shotsLeft, magazineSize);
}

void MagazinePanel::Update() {
    sf::WeaponHolder* holder = player ? player->WeaponHolder() : nullptr;
    if (!holder) return;
    const BaseWeapon* weapon = holder->Weapon();
    const bool holding = weapon != nullptr;
    // Empty hands count as -1 while the shown values start at -2, so the first comparison always
    // fails and the text gets written.
    const int left = holding ? weapon->ShotsLeft() : -1;
    const int size = holding ? weapon->MagazineSize() : -1;
    const bool reach = !holding && player->PickUpInReach();
    if (holding == shownHolding && left == shownLeft && size == shownSize && reach == shownReach) return;
    shownHolding = holding;
    shownLeft = left;
    shownSize = size;
    shownReach = reach;
    _magazineText->text = Describe(holding, left, size, reach);
}

}  // namespace sf
