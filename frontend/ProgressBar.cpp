/*
 * Keeps no value of its own: SetPercent writes the image's fill amount and Percent reads that same
 * amount back.
 */
#include "frontend/ProgressBar.h"

#include <algorithm>

namespace sf {

SF_REGISTER_COMPONENT(ProgressBar)

void ProgressBar::Start() { SetPercent(0); }

void ProgressBar::SetPercent(float percent) { _filler->SetFillAmount(std::clamp(percent, 0.f, 1.f)); }

float ProgressBar::Percent() const { return _filler->fillAmount(); }

void ProgressBar::SetActive(bool value) { gameObject().SetActive(value); }

}  // namespace sf
