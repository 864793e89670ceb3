/*
 * Gathers the running engine's state into one JSON document and saves it as text. Build asks the
 * helpers above it for the objects, audio, haptics and prefs sections, adds placeholders for the
 * rest, then passes the whole document by reference through the registered contributors. Because
 * they run last, a contributor can overwrite what the engine put there. Write chains Build to
 * WriteJson, which leaves the file work to DataFile.
 */
#include "engine/automation/StateDump.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/DataFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/PerRun.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Network.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemSettings.h"

namespace sip {
namespace {

using nlohmann::json;

struct Contributions {
    std::vector<std::pair<std::string, StateDump::Contributor>> list;
};

std::vector<std::pair<std::string, StateDump::Contributor>>& Contributors() {
    return PerRun<Contributions>().list;
}

json Vec3(glm::vec3 v) {
    return json::array({v.x, v.y, v.z});
}

// Position, rotation and scale appear twice: as the transform resolves them in the world and as
// stored relative to the parent.
json ObjectEntry(const GameObject& go) {
    const Transform& t = go.transform();
    json components = json::array();
    json disabled = json::array();
    for (auto& c : go.components()) {
        components.push_back(c->TypeName());
        // Looks at the component's own flag only, so an enabled component on an inactive object is
        // not listed here. Names are not unique: with two components of one type and one of them
        // off, the name stands twice in "components" and once in "disabled".
        if (!c->enabled()) disabled.push_back(c->TypeName());
    }
    return {{"path", go.Path()},
            {"activeSelf", go.activeSelf()},
            {"active", go.activeInHierarchy()},
            {"position", Vec3(t.position())},
            {"rotation", t.rotation()},
            {"scale", Vec3(t.lossyScale())},
            {"localPosition", Vec3(t.localPosition())},
            {"localRotation", t.localRotation()},
            {"localScale", Vec3(t.localScale())},
            {"tag", go.tag()},
            {"layer", Layers::LayerToName(go.layer())},
            {"components", components},
            {"disabled", disabled}};
}

json AudioList(Engine& engine) {
    json list = json::array();
    for (AudioSource* s : engine.FindObjectsOfType<AudioSource>()) {
        if (!s->isPlaying()) continue;
        // A playing source may have no clip; its entry then has an empty name.
        list.push_back({{"clip", s->clip ? s->clip->name() : ""},
                        {"loop", s->loop()},
                        {"id", s->slotId},
                        {"muted", s->mute()},
                        {"volume", s->volume()},
                        {"path", s->gameObject()->Path()}});
    }
    return list;
}

json AudioPlays() {
    json plays = json::object();
    if (AudioSystem* sys = AudioSystem::Current())
        for (auto& [clip, n] : sys->playCounts()) plays[clip] = n;
    return plays;
}

json HapticsSection() {
    // These defaults are the whole answer when there is no haptics system.
    json h = {{"continuous", false}, {"choke", false}, {"impacts", 0}, {"supported", false}};
    HapticsSystem* sys = HapticsSystem::Current();
    if (!sys) return h;
    h["supported"] = sys->device().IsSupported();
    h["continuous"] = sys->device().continuousActive();
    // Only a recording device counts impacts. With any other, "impacts" stays 0 and
    // "impactsByKind" is absent, so a reader must not expect that key.
    if (auto* rec = dynamic_cast<RecordingHaptics*>(&sys->device())) {
        h["impacts"] = rec->impacts();
        json kinds = json::object();
        for (auto& [kind, n] : rec->impactsByKind()) kinds[HapticKindName(kind)] = n;
        h["impactsByKind"] = kinds;
    }
    return h;
}

json Prefs(Engine& engine) {
    json p = json::object();
    for (auto& [key, value] : engine.prefs().values()) {
        if (auto* i = std::get_if<int>(&value))
            p[key] = *i;
        else
            p[key] = std::get<std::string>(value);
    }
    return p;
}

}  // namespace

void StateDump::Contribute(const std::string& key, Contributor contributor) {
    for (auto& [k, c] : Contributors())
        if (k == key) {
            // Replacing in place keeps the key's turn: after registering a, b and a again, the
            // order is still a, b.
            c = std::move(contributor);
            return;
        }
    Contributors().emplace_back(key, std::move(contributor));
}

void StateDump::Withdraw(const std::string& key) {
    std::erase_if(Contributors(), [&](auto& kc) { return kc.first == key; });
}

json StateDump::Build() {
    Engine& engine = Engine::Get();
    const TimeState& t = engine.time();
    json objects = json::array();
    json scenes = json::array();
    for (Scene* s : engine.LoadedScenes()) {
        scenes.push_back(s->name());
        // Objects of all loaded scenes go into one flat list, scene by scene.
        for (GameObject* go : s->AllObjects()) objects.push_back(ObjectEntry(*go));
    }
    glm::vec4 safe = Screen::safeArea();
    json dump = {
        {"time", t.time},
        {"realtime", engine.clock().Now()},
        {"timeScale", t.timeScale},
        {"frame", t.frameCount},
        {"gravity", json::array({0.0, 0.0})},
        {"objects", objects},
        {"cameras", json::array()},
        {"audio", AudioList(engine)},
        {"audioPlays", AudioPlays()},
        {"haptics", HapticsSection()},
        {"liquid", json::array()},
        {"ads", {{"banner", false}, {"mrec", false}, {"fullscreen", nullptr}}},
        {"popups", json::array()},
        {"texts", json::array()},
        {"prefs", Prefs(engine)},
        {"scenes", scenes},
        {"paused", engine.paused()},
        {"network", Network::IsReachable()},
        {"screen",
         {{"width", Screen::width()},
          {"height", Screen::height()},
          {"safeArea", json::array({safe.x, safe.y, safe.z, safe.w})}}},
        {"urls", Application::openedUrls()},
        {"settingsOpened", SystemSettings::opened()},
    };
    // A contributor may register others; walk a copy.
    auto contributors = Contributors();
    // Since the copy is walked, a contributor registered during this loop first runs in the next
    // Build, and one withdrawn meanwhile still runs in this one.
    for (auto& [key, c] : contributors) c(dump);
    return dump;
}

bool StateDump::Write(const std::string& path, std::string& error) {
    return WriteJson(path, Build(), error);
}

bool StateDump::WriteJson(const std::string& path, const json& document, std::string& error) {
    // The json type keeps keys sorted, so sections come out alphabetically, not in Build's order.
    // dump throws on a string that is not valid UTF-8; that happens before the file is opened, so
    // an existing file keeps its contents.
    return DataFile::WriteWhole(path, document.dump(2) + "\n", error);
}

}  // namespace sip
