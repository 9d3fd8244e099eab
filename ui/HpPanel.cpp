/*
 * Lights hearts by index: with three pairs and a health of 2, pairs 0 and 1 show full and pair 2
 * empty.
 */
#include "ui/HpPanel.h"

#include "platform/Errors.h"

namespace sf {

SF_REGISTER_COMPONENT(HpPanel)

void HpPanel::HealthSpritesSetup(int healthNum) {
    for (size_t i = 0; i < _healthOnSprites.size(); ++i) {
        // The signed cast matters: compared as unsigned, a negative health would become huge and
        // light every heart.
        const bool full = static_cast<long>(i) < healthNum;
        _healthOnSprites[i]->SetActive(full);
        At(_healthOffSprites, static_cast<long>(i))->SetActive(!full);
    }
}

void HpPanel::Show() { gameObject().SetActive(true); }

void HpPanel::Hide() { gameObject().SetActive(false); }

}  // namespace sf
