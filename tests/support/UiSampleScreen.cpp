/*
 * Builds a complete sample menu in code, with no asset files for its pictures. The upper half
 * writes SVG text and turns it into sprites; the lower half places elements on a canvas and hangs
 * images, texts, buttons and toggles on them. BuildUiSampleScreen joins the two and needs a
 * running engine, because it keeps its page and dot templates in the engine's template scene and
 * makes copies from there. Sizes are given twice, once for the picture and once for the element,
 * and have to be changed together.
 */
#include "support/UiSampleScreen.h"

#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UI.h"

namespace sip::sample {
namespace {

using SpritePtr = std::shared_ptr<const Sprite>;

// %g drops trailing zeros, so 24.0f becomes "24" and 14.4f becomes "14.4", which keeps the SVG
// text short.
std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

// The viewBox equals the size, so one unit in the body is one pixel of the picture, with y running
// down from the top.
std::string Svg(float w, float h, const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + Num(w) + "' height='" + Num(h) +
           "' viewBox='0 0 " + Num(w) + " " + Num(h) + "'>" + body + "</svg>";
}

// ---- art ----------------------------------------------------------------------------------------

SpritePtr Background() {
    return Sprite::FromSvg("sample background", Svg(1080, 1920, R"(
      <defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1'>
        <stop offset='0' stop-color='#FFC9D8'/><stop offset='0.55' stop-color='#FFE3E3'/>
        <stop offset='1' stop-color='#FFF2D9'/></linearGradient></defs>
      <rect width='1080' height='1920' fill='url(#g)'/>
      <g fill='#FFFFFF'>
        <circle cx='120' cy='260' r='90' fill-opacity='0.35'/><circle cx='960' cy='140' r='140' fill-opacity='0.3'/>
        <circle cx='1010' cy='1020' r='60' fill-opacity='0.35'/><circle cx='70' cy='1500' r='110' fill-opacity='0.3'/>
        <circle cx='900' cy='1800' r='80' fill-opacity='0.35'/><circle cx='260' cy='110' r='28' fill-opacity='0.5'/>
      </g>)"));
}

// A soft shadow under a shape: the same shape, blurred, a little lower.
std::string Shadow(const std::string& shape, float dy, float blur, float opacity) {
    // The shape must carry no fill of its own, or it would override the shadow colour it inherits
    // from the group. The filter area reaches 30% past the shape on each side to give the blur
    // room. The id is fixed, so one SVG can hold just one shadow.
    return "<defs><filter id='blur' x='-30%' y='-30%' width='160%' height='160%'><feGaussianBlur "
           "stdDeviation='" +
           Num(blur) + "'/></filter></defs><g transform='translate(0 " + Num(dy) +
           ")' filter='url(#blur)' fill='#A8405F' fill-opacity='" + Num(opacity) + "'>" + shape + "</g>";
}

// An empty fill leaves the attribute out, so the shape takes the fill of the group around it, as
// Shadow needs. SVG uses rx for both radii when ry is absent.
std::string RoundedRect(float x, float y, float w, float h, float r, const std::string& fill = "") {
    return "<rect x='" + Num(x) + "' y='" + Num(y) + "' width='" + Num(w) + "' height='" + Num(h) + "' rx='" +
           Num(r) + "'" + (fill.empty() ? std::string() : " fill='" + fill + "'") + "/>";
}

// A rounded rectangle with a soft shadow; `margin` pixels around it leave room for the shadow.
SpritePtr Panel(float w, float h, float radius, const std::string& fill, float margin = 24) {
    // The panel sits above the middle of its picture: a margin of 24 leaves 14.4 at the top and
    // 33.6 at the bottom, where the shadow falls. The 1000 by 1010 card thus has a visible panel
    // of 952 by 962.
    float x = margin, y = margin * 0.6f, iw = w - 2 * margin, ih = h - 2 * margin;
    return Sprite::FromSvg("sample panel", Svg(w, h,
                                               Shadow(RoundedRect(x, y, iw, ih, radius), 10, 12, 0.22f) +
                                                   RoundedRect(x, y, iw, ih, radius, fill)));
}

// A pill with a vertical gradient, a glossy top and a shadow.
SpritePtr Pill(float w, float h, const std::string& top, const std::string& bottom) {
    // The radius is half the visible height, which makes the ends half circles. For the 640 by 170
    // button, the pill is 604 by 134 at (18, 10.8) with a radius of 67.
    float m = 18, r = (h - 2 * m) / 2, x = m, y = m * 0.6f, iw = w - 2 * m, ih = h - 2 * m;
    // The gloss has to stay the last element, because the opacity is inserted before the last "/>"
    // in the text. On the same button it starts at x = 58.2 and is 523.6 wide, so it keeps clear
    // of the round ends.
    std::string body =
        "<defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='" + top +
        "'/><stop offset='1' stop-color='" + bottom + "'/></linearGradient></defs>" +
        Shadow(RoundedRect(x, y, iw, ih, r), 8, 8, 0.3f) + RoundedRect(x, y, iw, ih, r, "url(#g)") +
        RoundedRect(x + r * 0.6f, y + 8, iw - r * 1.2f, ih * 0.32f, ih * 0.16f, "#FFFFFF");
    // The gloss is faint.
    body.insert(body.rfind("/>"), " fill-opacity='0.28'");
    return Sprite::FromSvg("sample pill", Svg(w, h, body));
}

// The disc is drawn 4 pixels above the middle to leave room for its shadow, and the 64 by 64 icon
// is moved up with it. At size 150 the disc centre is (75, 71) and the icon's corner is (43, 39),
// exactly 32 less each way.
SpritePtr RoundButton(float size, const std::string& icon) {
    float c = size / 2, r = size / 2 - 14;
    // The disc has no fill here because this copy is used for the shadow alone; the white one is
    // written out again below.
    std::string disc = "<circle cx='" + Num(c) + "' cy='" + Num(c - 4) + "' r='" + Num(r) + "'/>";
    std::string body =
        Shadow(disc, 6, 6, 0.28f) + "<circle cx='" + Num(c) + "' cy='" + Num(c - 4) + "' r='" + Num(r) +
        "' fill='#FFFFFF'/><g transform='translate(" + Num(c - 32) + " " + Num(c - 36) +
        ")' fill='#FF5C8A' stroke='#FF5C8A' stroke-linecap='round' stroke-linejoin='round'>" + icon + "</g>";
    return Sprite::FromSvg("sample round button", Svg(size, size, body));
}

// 64x64 icons.
const char* kSpeaker =
    "<path d='M8 24 H20 L36 10 V54 L20 40 H8 Z' stroke-width='4'/>"
    "<path d='M44 22 Q52 32 44 42' fill='none' stroke-width='5'/><path d='M50 14 Q64 32 50 50' fill='none' "
    "stroke-width='5'/>";
// Icon outlines set fill='none' themselves, since the group in RoundButton would otherwise fill
// them with its pink.
const char* kPhone =
    "<rect x='20' y='8' width='24' height='48' rx='5' fill='none' stroke-width='5'/>"
    "<path d='M8 22 L4 32 L8 42' fill='none' stroke-width='4'/><path d='M56 22 L60 32 L56 42' fill='none' "
    "stroke-width='4'/>";

// The picture is 260 by 226, the same as the grid's cell size in BuildUiSampleScreen. The inset of
// 6 leaves room for the outer half of the 5 pixel border, which lies on the rectangle's edge.
SpritePtr Tile(bool locked) {
    std::string fill = locked ? "#F4E9EE" : "#FFFFFF";
    std::string body = "<rect x='6' y='6' width='248' height='214' rx='34' fill='" + fill +
                       "' stroke='#FFD1DE' stroke-width='5'/>";
    return Sprite::FromSvg("sample tile", Svg(260, 226, body));
}

// Later shapes cover earlier ones, so the order of the parts matters. The straw comes first and
// disappears behind the cup, the tea is laid over the cup's white body, and the pearls lie on the
// tea.
SpritePtr Drink(const std::string& light, const std::string& dark, bool pearls) {
    std::string body =
        "<defs><linearGradient id='l' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='" + light +
        "'/><stop offset='1' stop-color='" + dark +
        "'/></linearGradient></defs>"
        "<rect x='68' y='2' width='13' height='72' rx='6.5' transform='rotate(14 74 40)' fill='#FF6F91'/>"
        "<path d='M18 40 H102 L91 148 Q90 156 82 156 H38 Q30 156 29 148 Z' fill='#FFFFFF' "
        "stroke='#E7B3C3' stroke-width='4'/>"
        "<path d='M23 66 H97 L89 146 Q88 151 82 151 H38 Q32 151 31 146 Z' fill='url(#l)'/>";
    if (pearls)
        body +=
            "<g fill='#3A2320'><circle cx='42' cy='138' r='7'/><circle cx='58' cy='142' r='7'/>"
            "<circle cx='74' cy='139' r='7'/><circle cx='50' cy='127' r='7'/><circle cx='67' cy='128' r='7'/>"
            "<circle cx='82' cy='130' r='6'/></g>";
    // The lid follows the straw and the tea, so it hides the rim where they meet; the pale
    // highlight goes over the tea last.
    body +=
        "<rect x='12' y='32' width='96' height='14' rx='7' fill='#FFFFFF' stroke='#E7B3C3' stroke-width='4'/>"
        "<path d='M34 76 L40 136' stroke='#FFFFFF' stroke-opacity='0.55' stroke-width='6' "
        "stroke-linecap='round'/>";
    return Sprite::FromSvg("sample drink", Svg(120, 160, body));
}

SpritePtr Lock() {
    return Sprite::FromSvg("sample lock", Svg(64, 64, R"(
      <circle cx='32' cy='32' r='30' fill='#6E5260'/>
      <path d='M22 29 V22 a10 10 0 0 1 20 0 V29' fill='none' stroke='#FFFFFF' stroke-width='5'/>
      <rect x='17' y='28' width='30' height='22' rx='5' fill='#FFFFFF'/>)"));
}

// The radius stops 2 pixels short of the edge, 18 for a size of 40, so the smoothed outline is not
// cut off.
SpritePtr Circle(float size, const std::string& fill) {
    return Sprite::FromSvg("sample dot", Svg(size, size,
                                             "<circle cx='" + Num(size / 2) + "' cy='" + Num(size / 2) +
                                                 "' r='" + Num(size / 2 - 2) + "' fill='" + fill + "'/>"));
}

// With gradient set, the given fill is ignored, which is why the progress bar passes an empty one.
// The corner radius of half the height rounds both ends fully.
SpritePtr Bar(float w, float h, const std::string& fill, bool gradient) {
    std::string paint = fill;
    std::string defs;
    if (gradient) {
        defs =
            "<defs><linearGradient id='g' x1='0' y1='0' x2='1' y2='0'><stop offset='0' stop-color='#FF9DB8'/>"
            "<stop offset='1' stop-color='#FF4F7E'/></linearGradient></defs>";
        paint = "url(#g)";
    }
    return Sprite::FromSvg("sample bar", Svg(w, h,
                                             defs + "<rect width='" + Num(w) + "' height='" + Num(h) +
                                                 "' rx='" + Num(h / 2) + "' fill='" + paint + "'/>"));
}

SpritePtr Ring(float size, const std::string& stroke, float width) {
    // A stroke spreads evenly to both sides of its circle. At size 170 and width 22 the radius is
    // 85 - 11 - 1 = 73, so the ring covers 62 to 84 and ends one pixel inside the picture.
    float c = size / 2;
    return Sprite::FromSvg(
        "sample ring", Svg(size, size,
                           "<circle cx='" + Num(c) + "' cy='" + Num(c) + "' r='" + Num(c - width / 2 - 1) +
                               "' fill='none' stroke='" + stroke + "' stroke-width='" + Num(width) + "'/>"));
}

// ---- building -----------------------------------------------------------------------------------

Color Hex(unsigned rgb, float a = 1.0f) {
    // 0xD9537D splits into 217, 83 and 125, which become about 0.85, 0.33 and 0.49. Alpha is not
    // part of the number and is passed on its own.
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

// The centre is an offset from the middle of the parent, with y growing upwards: the title is at
// 790 and the bottom buttons at -845. SVG coordinates above run the other way.
GameObject* Element(const std::string& name, Transform& parent, glm::vec2 center, glm::vec2 size) {
    GameObject* go = UI::CreateElement(name, parent);
    go->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, center, size);
    return go;
}

// The sprite may be null, as for the page view, which needs an image without a picture.
Image* AddImage(GameObject* go, SpritePtr sprite) {
    auto* image = go->AddComponent<Image>();
    image->sprite = std::move(sprite);
    return image;
}

Text* AddText(GameObject* go, const std::string& text, float size, Color color, bool bold = false,
              Alignment align = Alignment::MiddleCenter) {
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->bold = bold;
    t->align = align;
    return t;
}

// A caption with a soft darker copy under it.
void ShadowedText(Transform& parent, const std::string& name, glm::vec2 center, glm::vec2 size,
                  const std::string& text, float fontSize, Color color, Color shadow) {
    // The shadow is created before the caption so that the caption lies over it. Both share one
    // size and text, and the copy is 6 units lower.
    AddText(Element(name + "Shadow", parent, center + glm::vec2(0, -6), size), text, fontSize, shadow, true);
    AddText(Element(name, parent, center, size), text, fontSize, color, true);
}

Button* PillButton(Transform& parent, const std::string& name, glm::vec2 center, glm::vec2 size,
                   const std::string& label, float fontSize, const std::string& top,
                   const std::string& bottom) {
    GameObject* go = Element(name, parent, center, size);
    AddImage(go, Pill(size.x, size.y, top, bottom));
    auto* b = go->AddComponent<Button>();
    GameObject* text = UI::CreateElement(name + "Label", go->transform());
    // The pill is painted above the middle of its picture, with 10.8 free above and 25.2 below, so
    // the label is inset unevenly to sit near the pill's middle.
    text->GetComponent<RectTransform>()->Stretch(0, 0, 6, 18);
    AddText(text, label, fontSize, Color::White(), true);
    return b;
}

// One tile of the grid: the caption, the upper and lower colour of the tea, and whether it has
// pearls and a lock.
struct Recipe {
    const char* name;
    const char* light;
    const char* dark;
    bool pearls;
    bool locked;
};

// The order here decides the tile numbers and the split into pages, so inserting an entry renames
// each tile after it.
const Recipe kRecipes[] = {
    {"Taro", "#D9B8FF", "#9C6FE0", true, false},        {"Matcha", "#C9F0A8", "#6FB84A", true, false},
    {"Brown Sugar", "#F2D2B0", "#9A5B2E", true, false}, {"Strawberry", "#FFC2D4", "#FF5C8A", false, false},
    {"Mango", "#FFE28A", "#FFA726", false, false},      {"Blueberry", "#C7D3FF", "#5C6BC0", true, true},
    {"Coffee", "#E6C9A8", "#6D4C41", false, false},     {"Honeydew", "#D8FFD0", "#7ED67A", false, true},
    {"Peach", "#FFD8C2", "#FF8A65", true, true},        {"Lychee", "#FFF0F5", "#F8BBD0", false, false},
    {"Thai Tea", "#FFD1A6", "#F57C00", true, true},     {"Ube", "#E1C4F5", "#7B3FA0", true, true},
};

}  // namespace

GameObject* BuildUiSampleScreen() {
    GameObject* canvas = UI::CreateCanvas("SampleCanvas");
    Transform& root = canvas->transform();

    GameObject* bg = UI::CreateElement("Background", root);
    bg->GetComponent<RectTransform>()->Stretch();
    // The background is created first and so lies behind the rest. It is no raycast target, which
    // keeps it from taking touches.
    AddImage(bg, Background())->raycastTarget = false;

    ShadowedText(root, "Title", {0, 790}, {1000, 150}, "Sip Studio", 120, Color::White(),
                 Hex(0xD9537D, 0.45f));
    AddText(Element("Subtitle", root, {0, 690}, {1000, 70}), "Pick a drink and start mixing", 44,
            Hex(0x9C4B66));

    // The recipe card: a header, the paged grid and its pagination.
    GameObject* card = Element("RecipeCard", root, {0, 150}, {1000, 1010});
    AddImage(card, Panel(1000, 1010, 56, "#FFFFFF"));
    AddText(Element("CardTitle", card->transform(), {0, 420}, {800, 80}), "Choose a recipe", 56,
            Hex(0x5E2B3C), true);

    // The view fits one page exactly: three cells of 260 with two gaps of 30 make 840, and three
    // of 226 with two gaps of 21 make 720. The mask hides the neighbouring pages.
    GameObject* view = Element("RecipePages", card->transform(), {0, 10}, {840, 720});
    AddImage(view, nullptr)->color = Color::Clear();  // catches swipes between the tiles
    view->AddComponent<RectMask>();
    auto* pages = view->AddComponent<PageView>();
    // The content and the pagination are set here, before the loop below calls AddPage.
    pages->content = UI::CreateElement("Content", view->transform())->GetComponent<RectTransform>();

    GameObject* dots = Element("Pagination", card->transform(), {0, -400}, {300, 44});
    auto* dotRow = dots->AddComponent<HorizontalLayoutGroup>();
    dotRow->spacing = 28;
    dotRow->childAlignment = Alignment::MiddleCenter;
    auto* group = dots->AddComponent<ToggleGroup>();
    pages->pagination = dots;

    // Templates, as the content keeps them: a page with a 3x3 grid, and a pagination dot.
    Scene* templates = Engine::Get().templateScene();
    // Both templates go into the template scene and not onto the canvas, so just their copies
    // belong to the screen.
    GameObject* pageTemplate = GameObject::Create("Page", templates);
    pageTemplate->AddComponent<RectTransform>();
    auto* grid = pageTemplate->AddComponent<GridLayoutGroup>();
    grid->cellSize = {260, 226};
    grid->spacing = {30, 21};
    grid->columns = 3;
    grid->childAlignment = Alignment::UpperCenter;

    GameObject* dotTemplate = GameObject::Create("Dot", templates);
    dotTemplate->AddComponent<RectTransform>()->SetSizeDelta({40, 40});
    AddImage(dotTemplate, Circle(40, "#F6C6D4"));
    // The darker mark fills the whole dot and lies over the pale one; as the toggle's graphic it
    // stands for the selected page.
    GameObject* mark = UI::CreateElement("On", dotTemplate->transform());
    mark->GetComponent<RectTransform>()->Stretch();
    auto* markImage = AddImage(mark, Circle(40, "#FF4F7E"));
    dotTemplate->AddComponent<Toggle>()->graphic = markImage;

    // These three sprites are made once and shared by the tiles, while a drink is drawn anew for
    // each recipe because its colours differ.
    SpritePtr openTile = Tile(false), lockedTile = Tile(true), lock = Lock();
    const int perPage = 9;
    const int count = static_cast<int>(std::size(kRecipes));
    // Twelve recipes at nine a page give two pages: p = 0 takes entries 0 to 8 and p = 1 takes 9
    // to 11, where min stops the inner loop. At p = 2 the start, 18, is past the end. A full last
    // page adds no empty one.
    for (int p = 0; p * perPage < count; ++p) {
        GameObject* dot =
            Engine::Get().Instantiate(*dotTemplate, dots->transform().position(), 0.0f, &dots->transform());
        // The group lives on the pagination row and not in the template, so each copied dot has to
        // join it here.
        dot->GetComponent<Toggle>()->SetGroup(group);
        GameObject* page = pages->AddPage(*pageTemplate, p);
        for (int i = p * perPage; i < std::min(count, (p + 1) * perPage); ++i) {
            const Recipe& r = kRecipes[i];
            // Names count from 1 and run on across pages, so the second page starts with
            // Recipe_10.
            GameObject* tile = UI::CreateElement("Recipe_" + std::to_string(i + 1), page->transform());
            AddImage(tile, r.locked ? lockedTile : openTile);
            tile->AddComponent<Button>();
            auto* drink = AddImage(Element("Drink", tile->transform(), {0, 22}, {120, 160}),
                                   Drink(r.light, r.dark, r.pearls));
            drink->preserveAspect = true;
            // The picture lies over the tile, so it is kept from taking the touch meant for the
            // tile's button.
            drink->raycastTarget = false;
            if (r.locked) {
                // A locked drink is drawn at 55% opacity, with a lock in the tile's upper right
                // corner. The tile keeps its button all the same.
                drink->color = {1, 1, 1, 0.55f};
                AddImage(Element("Lock", tile->transform(), {82, 66}, {60, 60}), lock)->raycastTarget = false;
            }
            AddText(Element("Name", tile->transform(), {0, -82}, {240, 44}), r.name, 30, Hex(0x7A3B52), true);
        }
    }

    // Progress: a filled bar with its caption, and a radial timer.
    AddText(Element("ProgressLabel", root, {-130, -450}, {600, 50}), "Brewing your tea...  70%", 36,
            Hex(0x8A3F5A), false, Alignment::MiddleLeft);
    AddImage(Element("ProgressTrack", root, {-130, -510}, {600, 44}), Bar(600, 44, "#F9D5DF", false))
        ->raycastTarget = false;
    // The fill has the same place and size as the track and is created after it, so the track
    // shows just where the fill ends: 0.7 of 600 is 420 units.
    auto* fill = AddImage(Element("ProgressFill", root, {-130, -510}, {600, 44}), Bar(600, 44, "", true));
    fill->type = Image::Type::Filled;
    fill->SetFillAmount(0.7f);
    fill->raycastTarget = false;
    AddImage(Element("TimerTrack", root, {340, -480}, {170, 170}), Ring(170, "#F9D5DF", 22))->raycastTarget =
        false;
    auto* ring = AddImage(Element("TimerRing", root, {340, -480}, {170, 170}), Ring(170, "#FF4F7E", 22));
    // The ring is cut by angle instead of by width. 0.75 shows 270 degrees of it, which matches
    // the 45 seconds of a minute in the text at its centre.
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial;
    ring->fillOrigin = 2;
    ring->SetFillAmount(0.75f);
    ring->raycastTarget = false;
    AddText(Element("TimerText", root, {340, -480}, {140, 60}), "45s", 40, Hex(0x8A3F5A), true);

    PillButton(root, "ButtonPlay", {0, -660}, {640, 170}, "PLAY", 72, "#FF8FB1", "#FF4F7E");
    GameObject* sound = Element("ButtonSound", root, {-390, -845}, {150, 150});
    AddImage(sound, RoundButton(150, kSpeaker));
    sound->AddComponent<Button>();
    // The bottom row is spaced by hand: this button spans -230 to 230 and the round ones end at
    // -315 and 315, which leaves 85 units on each side.
    PillButton(root, "ButtonJuice", {0, -845}, {460, 140}, "Fruit Juice", 50, "#FFC46B", "#FF9A3C");
    GameObject* vibrate = Element("ButtonVibrate", root, {390, -845}, {150, 150});
    AddImage(vibrate, RoundButton(150, kPhone));
    vibrate->AddComponent<Button>();
    return canvas;
}

}  // namespace sip::sample
