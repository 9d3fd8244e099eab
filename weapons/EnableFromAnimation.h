#pragma once
// Lets an animation sound and show its own effects: events placed in a clip call
// PlaySound and PlayEffect by name on the animated object. A clip event carries no
// argument, so the sound's index goes in the operation's name: "PlaySound(2)" plays
// the third source, a bare "PlaySound" the first.
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace sf {

class AudioSource;
class ParticleSystem;

class EnableFromAnimation : public Component {
    SF_COMPONENT(EnableFromAnimation)
public:
    std::vector<Ref<AudioSource>> audioSources;
    Ref<ParticleSystem> effectSource;

    template <class V>
    void Visit(V& v) {
        v("audioSources", audioSources);
        v("effectSource", effectSource);
    }

    // Plays the source at `soundNum`; an index outside the list ends the handler.
    void PlaySound(int soundNum);
    void PlayEffect();

    bool InvokeOperation(std::string_view op) override;
    bool InvokeOperationWithNumber(std::string_view op, int number) override;
};

}  // namespace sf
