/*
 * Turns level results into formatted text in the rows and totals, and shows or hides the screen
 * while lowering and restoring the music. Init has to come first for the coefficient labels; Open
 * rewrites only the counts and the money, so those labels carry over from one opening to the next.
 */
#include "ui/WinScreen.h"

#include "platform/audio/AudioDevice.h"
#include "platform/ui/TextFormat.h"
#include "ui/ResultsCountUp.h"

namespace sf {

SF_REGISTER_COMPONENT(WinScreen)

namespace {
constexpr const char* kCoefficientFormat = "x{0}";
constexpr const char* kNumberFormat = "{0}";
// The music steps back under the results and comes up again when they close.
constexpr float kResultsMusicLevel = 0.35f;
constexpr float kDuckSeconds = 0.4f;
}  // namespace

// Keeps the address, not a copy: a later change to the record reaches the labels only when
// SetWinCoefficient runs again.
void WinScreen::Init(const WinCoefficients& winCoefficients) {
    _winCoefficients = &winCoefficients;
    SetWinCoefficient();
}

void WinScreen::SetWinCoefficient() {
    // The pointer is null until Init, so an earlier call throws before any row is touched.
    if (!_winCoefficients)
        throw MissingReferenceError("WinScreen has no coefficients: the UiManager gives them in Init");
    const WinCoefficients& k = *_winCoefficients;
    _kills->SetCoefficientText(Format(kCoefficientFormat, k._killsCoefficient));
    _headShots->SetCoefficientText(Format(kCoefficientFormat, k._headShotCoefficient));
    _objectsDestroyed->SetCoefficientText(Format(kCoefficientFormat, k._objectDestroyedCoefficient));
    _hostageSaved->SetCoefficientText(Format(kCoefficientFormat, k._hostageSavedCoefficient));
}

// The final numbers go in before the object is activated, so they stand even when no
// ResultsCountUp is attached.
void WinScreen::Open(const LevelResults& levelStatistic, int totalGameMoney) {
    SetUiNumbers(levelStatistic, totalGameMoney);
    gameObject().SetActive(true);
    if (auto* countUp = GetComponent<ResultsCountUp>()) countUp->Play(*this, levelStatistic, totalGameMoney);
    AudioDevice::Current().DuckBus(AudioBus::Music, kResultsMusicLevel, kDuckSeconds);
}

void WinScreen::Close() {
    // The count-up is ended while the object is still active.
    if (auto* countUp = GetComponent<ResultsCountUp>()) countUp->Finish();
    gameObject().SetActive(false);
    // Level 1 undoes the 0.35 set by Open, over the same 0.4 seconds.
    AudioDevice::Current().DuckBus(AudioBus::Music, 1.f, kDuckSeconds);
}

// All four rows and both total texts must be bound, as none is checked here.
void WinScreen::SetUiNumbers(const LevelResults& levelStc, int totalGameMoney) {
    _kills->SetCountText(Format(kNumberFormat, levelStc.KillCount()));
    _headShots->SetCountText(Format(kNumberFormat, levelStc.HeadShotCount()));
    _objectsDestroyed->SetCountText(Format(kNumberFormat, levelStc.ObjectsDestroyedCount()));
    _hostageSaved->SetCountText(Format(kNumberFormat, levelStc.HostagesSavedCount()));
    _kills->SetResultText(Format(kNumberFormat, levelStc.TotalKillsMoney()));
    _headShots->SetResultText(Format(kNumberFormat, levelStc.TotalHeadShotsMoney()));
    _objectsDestroyed->SetResultText(Format(kNumberFormat, levelStc.TotalObjectsDestroyedMoney()));
    _hostageSaved->SetResultText(Format(kNumberFormat, levelStc.TotalHostagesSavedMoney()));
    _totalLevelMoneyText->text = Format(kNumberFormat, levelStc.TotalLevelMoney());
    _totalGameMoneyText->text = Format(kNumberFormat, totalGameMoney);
}

}  // namespace sf
