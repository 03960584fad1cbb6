/*
 * Connects the resource loader to the audio device that is current when a clip is loaded, naming
 * the clip after its file.
 */
#include "engine/audio/AudioResources.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Resources.h"

namespace engine {

void RegisterAudioResources() {
    Resources::Register<AudioClip>(
        [](const std::string& file, const std::string&) -> std::shared_ptr<AudioClip> {
            auto bytes = FileSystem::ReadBytes(file);
            // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole
            // string is kept.
            std::string name = Resources::DropExtension(file.substr(file.find_last_of('/') + 1));
            if (!bytes) {
                Log::Error(Format("AudioClip \"{0}\" cannot be read: {1}", name, FileSystem::LastError()));
                return nullptr;
            }
            return Audio::device().Decode(name, *bytes);
        });
}

}  // namespace engine
