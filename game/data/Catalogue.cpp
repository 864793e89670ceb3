/*
 * Turns a folder of JSON files into item lists that the game looks up by list name and id. Load
 * reads the files, puts those with recipes last and passes each text to LoadText, which checks it
 * item by item and adds its list only when the whole file is good. The records are owned in one
 * place, while the lists and the recipes' cup links hold plain pointers to them. Errors travel
 * back as one line of text, and an empty text means success.
 */
#include "game/data/Catalogue.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/PerRun.h"
#include "engine/core/TextFile.h"
#include "game/data/CatalogueLists.h"

namespace game {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Fault {
    std::string text;
};

// Reads a colour from "#rrggbb", "#rrggbbaa" or an array of three or four fractions. `out` is
// written only on success, so a refused value leaves the caller's colour as it was.
bool ParseColor(const json& j, sip::Color& out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        // Alpha starts at 255, so a six-digit colour is opaque: "#ff8800" gives 255, 136, 0, 255,
        // which becomes about 1.0, 0.53, 0.0, 1.0.
        unsigned v[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            std::string part = s.substr(1 + 2 * i, 2);
            // This test must come before stoul, which would accept a pair such as "+f" or " 1" and
            // throws when it finds no digit at all.
            if (part.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
            v[i] = static_cast<unsigned>(std::stoul(part, nullptr, 16));
        }
        out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            c[i] = j[i].get<float>();
            // Components are fractions; anything else (NaN included) is no colour.
            if (!(c[i] >= 0.0f && c[i] <= 1.0f)) return false;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

// A whole number that fits an item id; JSON allows any size, and a silent narrowing would turn
// one id into another.
std::optional<int32_t> ItemId(const json& j) {
    // The parser stores non-negative integers as unsigned. They are compared in 64 bits before the
    // cast: 4294967297 is refused here, while a bare narrowing would turn it into 1. The caller
    // has already made sure that the value is an integer.
    if (j.is_number_unsigned()) {
        uint64_t v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
        return static_cast<int32_t>(v);
    }
    int64_t v = j.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(v);
}

}  // namespace

Catalogue& Catalogue::Shared() {
    return sip::PerRun<Catalogue>();
}

// An unknown name gives an empty list, not an error. That list is static because the function
// returns a reference, which must outlive the call.
const std::vector<const ItemData*>& Catalogue::List(const std::string& name) const {
    static const std::vector<const ItemData*> empty;
    auto it = lists_.find(name);
    return it == lists_.end() ? empty : it->second;
}

std::vector<std::string> Catalogue::ListNames() const {
    std::vector<std::string> names;
    for (auto& [n, l] : lists_) names.push_back(n);
    return names;
}

// The vector is a copy, so adding or removing entries does not change the catalogue. The records
// behind it are the shared ones, and an edit shows to everyone who holds a pointer to them.
std::vector<ItemData*> Catalogue::MutableList(const std::string& name) {
    std::vector<ItemData*> out;
    // The records are ours; the lists only hand them out read-only.
    for (const ItemData* d : List(name)) out.push_back(const_cast<ItemData*>(d));
    return out;
}

// Scans the list in order. An unknown list and an unknown id both give null, because List answers
// an unknown name with an empty list.
const ItemData* Catalogue::Find(const std::string& name, int32_t itemId) const {
    for (const ItemData* d : List(name))
        if (d->itemId == itemId) return d;
    return nullptr;
}

std::string Catalogue::Load(const std::string& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // The extension is compared exactly, so a file ending in ".JSON" is passed over. The
    // iterator's order is unspecified, hence the sort below, which makes the load order and the
    // first error reported repeatable.
    for (auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) return "catalogue error: " + folder + ": cannot read the folder: " + ec.message();
    std::sort(files.begin(), files.end());
    // Each file is read once.
    std::vector<std::pair<fs::path, std::string>> texts;
    for (auto& f : files) {
        std::string text, error;
        if (!sip::TextFile::ReadExisting(f.string(), kMaxFileBytes, text, error)) return "catalogue error: " + error;
        texts.emplace_back(f, std::move(text));
    }
    // Recipes refer to cups in other files: cup lists first.
    std::stable_partition(texts.begin(), texts.end(),
                          [](const auto& file) { return file.second.find("\"Boba\"") == std::string::npos; });
    // Everything is built in a separate catalogue that replaces this one only after the last file
    // passes, so a failed reload leaves the present lists usable. A successful one frees the old
    // records, and pointers taken from them before must not be used again.
    Catalogue loaded;
    for (auto& [path, text] : texts) {
        std::string err = loaded.LoadText(path.string(), text);
        if (!err.empty()) return err;
    }
    *this = std::move(loaded);
    return {};
}

// Nothing is stored in the catalogue until the whole text has passed, so any early return leaves
// the lists as they were. Recipes look up their cups among the lists already added, so a direct
// caller has to add the cup list first.
std::string Catalogue::LoadText(const std::string& file, const std::string& text) {
    // A "-" stands for an item or field that does not apply, as when the fault concerns the whole
    // file.
    auto fault = [&](const std::string& item, const std::string& field, const std::string& problem) {
        // Names come from the file: one line, whatever they hold.
        return "catalogue error: " + file + ": item '" + sip::JsonRead::OneLine(item) + "': field '" + field +
               "': " + sip::JsonRead::OneLine(problem);
    };
    std::string problem;
    std::vector<std::string> repeated;
    json doc = sip::JsonRead::Parse(text, problem, repeated);
    if (doc.is_discarded()) return fault("-", "-", "the file is " + problem);
    if (!doc.is_object()) return fault("-", "-", "the file is not a JSON object");
    for (const std::string& field : repeated)
        sip::Log::Warning("catalogue: " + file + ": field '" + field + "' is given more than once; the last is kept");
    if (!doc.contains("list") || !doc["list"].is_string()) return fault("-", "list", "missing or not a text");
    if (!doc.contains("type") || !doc["type"].is_string()) return fault("-", "type", "missing or not a text");
    std::string listName = doc["list"].get<std::string>();
    auto type = ItemTypeFromName(doc["type"].get<std::string>());
    if (!type) return fault("-", "type", "unknown item type '" + doc["type"].get<std::string>() + "'");
    if (lists_.count(listName)) return fault("-", "list", "a list named '" + listName + "' exists already");
    if (!doc.contains("items") || !doc["items"].is_array())
        return fault("-", "items", "missing or not a list");
    std::string cupList = doc.value("additionalCupList", std::string(CatalogueLists::bobaCups));

    std::vector<std::unique_ptr<ItemData>> records;
    std::set<int32_t> ids;
    size_t index = 0;
    for (const json& j : doc["items"]) {
        // The label uses the position from 0, and the increment then leaves `index` at the id this
        // item must have: the first item is "#0" until its name is read, and its id must be 1.
        std::string label = "#" + std::to_string(index++);
        if (!j.is_object()) return fault(label, "-", "not an object");
        if (j.contains("name")) {
            if (!j["name"].is_string()) return fault(label, "name", "not a text");
            label = j["name"].get<std::string>();
        }
        // The record's real type is settled here by the file's type, which is what makes the
        // downcast further down valid under the same condition.
        std::unique_ptr<ItemData> rec =
            *type == ItemType::Boba ? std::make_unique<BobaItemData>() : std::make_unique<ItemData>();
        rec->name = label;
        rec->itemType = *type;
        if (!j.contains("id")) return fault(label, "id", "missing");
        if (!j["id"].is_number_integer()) return fault(label, "id", "not an integer");
        std::optional<int32_t> id = ItemId(j["id"]);
        if (!id) return fault(label, "id", "out of range: " + j["id"].dump());
        rec->itemId = *id;
        // Tested before the order rule so that a repeat gets the clearer message: ids 1, 1 report
        // "duplicate id 1" instead of "expected 2, found 1".
        if (!ids.insert(rec->itemId).second)
            return fault(label, "id", "duplicate id " + std::to_string(rec->itemId));
        // Cup objects and lists are found by id - 1: a gap or a swap would show another item.
        if (rec->itemId != static_cast<int32_t>(index))
            return fault(label, "id",
                         "ids run 1, 2, 3 in list order: expected " + std::to_string(index) + ", found " +
                             std::to_string(rec->itemId));
        if (j.contains("locked")) {
            if (!j["locked"].is_boolean()) return fault(label, "locked", "not true or false");
            rec->itemLock = j["locked"].get<bool>();
        }
        if (j.contains("sprite")) {
            if (!j["sprite"].is_string()) return fault(label, "sprite", "not a text");
            rec->itemSprite = j["sprite"].get<std::string>();
        }
        if (j.contains("template")) {
            if (!j["template"].is_string()) return fault(label, "template", "not a text");
            rec->itemTemplateName = j["template"].get<std::string>();
        }
        if (j.contains("color") && !ParseColor(j["color"], rec->itemColor))
            return fault(label, "color", "not a colour (\"#rrggbb\" or [r, g, b, a])");
        if (*type == ItemType::Boba) {
            auto* boba = static_cast<BobaItemData*>(rec.get());
            if (!j.contains("tapperColors") || !j["tapperColors"].is_array())
                return fault(label, "tapperColors", "missing");
            for (const json& c : j["tapperColors"]) {
                sip::Color col;
                if (!ParseColor(c, col)) return fault(label, "tapperColors", "not a colour");
                boba->tapperColors.push_back(col);
            }
            // The count is checked after the loop, so an empty array is refused here too.
            if (boba->tapperColors.size() != 1 && boba->tapperColors.size() != 2)
                return fault(
                    label, "tapperColors",
                    "a recipe has one or two colours, not " + std::to_string(boba->tapperColors.size()));
            if (j.contains("mixing")) {
                const json& m = j["mixing"];
                // The range is tested as a double, before the narrowing to float. Both ends are
                // allowed, and a recipe without the field keeps the default 0.
                if (!m.is_number() || !(m.get<double>() >= 0.0) || m.get<double>() > kMostMixing)
                    return fault(label, "mixing", "not a rate from 0 to " + std::to_string(int(kMostMixing)));
                boba->mixing = m.get<float>();
            }
            if (!j.contains("additionalCup")) return fault(label, "additionalCup", "missing");
            if (!j["additionalCup"].is_number_integer()) return fault(label, "additionalCup", "not a cup id");
            std::optional<int32_t> cupId = ItemId(j["additionalCup"]);
            if (!cupId) return fault(label, "additionalCup", "out of range: " + j["additionalCup"].dump());
            // The link points straight at the cup's record, which this catalogue owns, so it stays
            // valid as long as that record does.
            boba->additionalCup = Find(cupList, *cupId);
            if (!boba->additionalCup)
                return fault(label, "additionalCup",
                             "no cup " + std::to_string(*cupId) + " in list '" + cupList + "'");
            // The tile's name: one text, or one per language code.
            if (j.contains("title")) {
                const json& t = j["title"];
                if (t.is_string()) {
                    // A plain text is filed as English; an object fills just the codes it names,
                    // and no other language is added here.
                    boba->title["en"] = t.get<std::string>();
                } else if (t.is_object()) {
                    for (auto& [code, name] : t.items()) {
                        if (!name.is_string()) return fault(label, "title", "not a text for '" + code + "'");
                        boba->title[code] = name.get<std::string>();
                    }
                } else {
                    return fault(label, "title", "neither a text nor texts by language");
                }
            }
        }
        records.push_back(std::move(rec));
    }
    // The game would open an empty choice, or find no item where it needs one.
    if (records.empty()) return fault("-", "items", "the list is empty");
    // All checks are behind us, so the list's name is first created here. Each raw pointer is
    // taken before its owner moves into `records_`; the move transfers ownership and leaves the
    // record at the same address.
    auto& list = lists_[listName];
    for (auto& r : records) {
        list.push_back(r.get());
        records_.push_back(std::move(r));
    }
    return {};
}

}  // namespace game
