#include "SoundBank.h"

#include <exception>
#include <vector>

#include "FileAccess.h"
#include "Globals.h"
#include "MessageBox.h"
#include "Package.h"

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

namespace {
const std::string CRLF = "\r\n";

std::string ForTheEvent(int32_t event) {
    return "for the sound event \"" + SoundEventNames[event] + "\".";
}

std::string CustomFileFailed(int32_t event, const std::string& fileName) {
    return "Unable to load the custom wave file:" + CRLF + PathText(fileName) + CRLF + ForTheEvent(event) + CRLF +
           "Loading the default sound file instead.";
}

std::string CustomWaveRejected(int32_t event, const std::string& fileName) {
    return "There was an error loading the custom wave file:" + CRLF + PathText(fileName) + CRLF + ForTheEvent(event) + CRLF +
           "Loading the default sound file instead.";
}

std::string DefaultWaveRejected(int32_t event) {
    return "There was an error loading the default wave file (" + WaveFileNames[event] + ") " + CRLF +
           ForTheEvent(event) + CRLF + CRLF +
           "This is most likely because of some weird sound card incompatability," + CRLF +
           "not because the sound file is missing (the sound files are all stored" + CRLF +
           "in the \"Zorbin2.Data\" file, and if that were missing, you wouldn't" + CRLF +
           "have gotten this far in the first place).";
}

void Notice(const std::string& text) { ShowMessageBox(text, miInformation, mbOK); }

// The whole custom file; false when it cannot be read, is no regular file or is larger than
// any wave the game would play.
bool ReadCustomFile(const std::string& fileName, std::vector<uint8_t>& buffer) {
    try {
        buffer = ReadWholeFile(fileName, MaxFileSize);
        return true;
    } catch (const EFileError&) {
        return false;
    }
}

// The event's default from the data package; false when the package has no such entry. A
// package that cannot be opened raises.
bool ReadDefault(TPackageBase& package, int32_t event, std::vector<uint8_t>& buffer) {
    auto entry = package.ReadEntry(ProgramDir + "Zorbin2.data", WaveFileNames[event]);
    if (!entry) return false;
    buffer = std::move(*entry);
    return true;
}
}  // namespace

void LoadWaves(TWaveMix* mixer, const TWaveFileNames& customNames) {
    if (!mixer) return;
    TWaveFileNames working = customNames;
    std::vector<uint8_t> buffer;
    try {
        TPackageBase package;
        int32_t i = 0;
        while (i < SoundEventCount) {
            buffer.clear();
            bool loaded;
            if (working[i].empty()) {
                loaded = ReadDefault(package, i, buffer);
            } else if (ReadCustomFile(working[i], buffer)) {
                loaded = true;
            } else {
                Notice(CustomFileFailed(i, working[i]));
                // From here on the event is on its default, so a failure is reported as the
                // default's, once.
                working[i].clear();
                loaded = ReadDefault(package, i, buffer);
            }
            if (!loaded) { // the package has no default: the event keeps what it had
                ++i;
                continue;
            }

            // The wave this one replaces goes out of the mixer too.
            if (TWaveObject* old = Waves.GetWave(i); old && old->Handle != 0) mixer->CloseWave(old->Handle);
            Waves.SetWave(i, std::make_unique<TWaveObject>(0, 0));
            TWaveObject* wave = Waves.GetWave(i);
            try {
                wave->Handle = mixer->OpenWave(buffer.data(), buffer.size());
            } catch (const EWaveMixError&) {
                Notice(working[i].empty() ? DefaultWaveRejected(i) : CustomWaveRejected(i, working[i]));
            }
            if (wave->Handle == 0 && !working[i].empty()) {
                working[i].clear(); // once more, with the default
                continue;
            }
            wave->SetChannel(WaveChannels[i]);
            wave->Flags = WaveFlags[i];
            wave->Loops = WaveLoops[i];
            ++i;
        }
    } catch (const std::exception&) {
        // A package that cannot be read ends the loading; the remaining events keep their waves.
    }
}
