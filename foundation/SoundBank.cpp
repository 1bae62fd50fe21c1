#include "SoundBank.h"


TWaveArrayWrapper Waves;

TWaveObject::TWaveObject(int32_t channel, uint32_t flags) : Flags(flags) { SetChannel(channel); }

void TWaveObject::SetChannel(int32_t channel) {
    if (channel >= 0 && channel < MixChannelCount) FChannel = channel;
}

TWaveObject* TWaveArrayWrapper::GetWave(int32_t event) const {
    if (event < 0) throw ERangeError();
    return event < SoundEventCount ? Slots[event].get() : nullptr;
}

void TWaveArrayWrapper::SetWave(int32_t event, std::unique_ptr<TWaveObject> wave) {
    if (event < 0) throw ERangeError();
    if (event < SoundEventCount) Slots[event] = std::move(wave);
}

void TWaveArrayWrapper::FreeAll() {
    for (auto& slot : Slots) slot.reset();
}

