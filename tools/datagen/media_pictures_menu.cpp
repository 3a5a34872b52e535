// The title menu's thirteen pictures: logo, background, four buttons plain and lit, and the
// three panels. Everything is painted from code; pure black is left only where the game
// should see through.
#include <cmath>
#include <cstdio>
#include <string>

#include "common/texts.h"
#include "tools/datagen/media.h"
#include "tools/datagen/media_pictures_canvas.h"
#include "tools/datagen/media_pictures_scenery.h"
#include "tools/datagen/writers.h"

using namespace pictures;

namespace {

// Shared palette for the logo, buttons and panels.
const Colour kAmber = Hex(0xFFB81C);
const Colour kAmberDeep = Hex(0xF07F00);
const Colour kInk = Hex(0x101824);
const Colour kPaper = Hex(0xE9EFF6);
const Colour kPanelTop = Hex(0x1A2C4A);
const Colour kPanelBottom = Hex(0x0C1526);

// The Polish pictures in Dane/Menu, a language's in Dane/Menu/CODE.
std::string Language;

// Language is file-wide state set by GenerateMenuPictures before any Save. With Language "en",
// logo.gfx goes to root/Dane/Menu/en/logo.gfx; without one, straight into Dane/Menu.
bool Save(const std::string& root, const char* name, const RgbImage& image) {
  std::string path = root + "/Dane/Menu/" + (Language.empty() ? "" : Language + "/") + name;
  if (!WriteBmp24(path, image)) {
    std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

// ---- logo ------------------------------------------------------------------------------

RgbImage PaintLogo() {
  Canvas c(1024, 768);
  // Soft warm halo behind the emblem; the rest stays black, i.e. see-through.
  c.Glow(512, 330, 330, Hex(0x3A2A10), 0.9f);
  DrawBusFront(c, 512, 300, 250, BusLivery::Volvo);
  float y = 560;
  // The word is measured first so that the centred word and the bar under it span the same width.
  float w = Canvas::TextWidth(Face::SansBold, 150, "TREVIK");
  c.OutlinedText(Face::SansBold, 150, 512 - w * 0.5f, y, "TREVIK", kAmber, Hex(0x5A2E00), 5);
  // The bar sits 26 to 34 pixels below the baseline, under the whole word.
  c.FillRoundRect(512 - w * 0.5f, y + 26, 512 + w * 0.5f, y + 34, 4, kAmberDeep);
  // Tr translates at paint time through the loaded catalog.
  c.CentredText(Face::Sans, 34, 512, y + 86, Tr("symulator autobusu miejskiego"), kPaper);
  return c.ToImage();
}

// ---- background ------------------------------------------------------------------------

RgbImage PaintBackground() {
  Canvas c(1024, 768);
  // The fixed seed makes the scene come out the same on every run.
  DrawCityScene(c, 1024, 768, 0x7E5A11u);
  DrawBusSide(c, 600, 688, 400, BusLivery::Volvo);
  DrawBusStop(c, 560, 600);
  // Name plate at the top, above where the buttons and panels go.
  c.FillRoundRect(332, 46, 692, 196, 22, Hex(0x0A1020), 0.55f);
  float w = Canvas::TextWidth(Face::SansBold, 88, "TREVIK");
  c.OutlinedText(Face::SansBold, 88, 512 - w * 0.5f, 140, "TREVIK", kAmber, Hex(0x3A1E00), 3);
  c.CentredText(Face::Sans, 24, 512, 178, Tr("symulator autobusu miejskiego"), kPaper);
  return c.ToImage();
}

// ---- buttons ---------------------------------------------------------------------------

// Painted at twice the size they cover on a 1024 x 768 screen, so they keep the shape of
// their quads (width 0.92, 0.68 or 0.74 and height 0.1 of the screen's half-extent).
RgbImage PaintButton(const char* caption, int width, bool lit) {
  // 77 is twice the button height of 0.1 times the 384-pixel half-height, 76.8, rounded up.
  const int height = 77;
  Canvas c(width, height);
  const float r = 18;
  if (lit) {
    c.FillRoundRectGradient(1, 1, float(width) - 1, float(height) - 1, r, Hex(0xFFD45A),
                            kAmberDeep);
    c.RoundRectFrame(1, 1, float(width) - 1, float(height) - 1, r, 4, Hex(0xFFF4D0));
    // A translucent white strip across the top gives a sheen, stronger on the lit button (0.22)
    // than on the plain one (0.08).
    c.FillRoundRect(10, 7, float(width) - 10, 30, 12, Hex(0xFFFFFF), 0.22f);
    // A marker at the right end points at the chosen item.
    float mx = float(width) - 44, my = float(height) * 0.5f;
    // The triangle is 22 pixels wide and 30 tall, centred vertically, with its tip pointing right.
    c.FillPolygon({{mx, my - 15}, {mx + 22, my}, {mx, my + 15}}, kInk);
    c.Text(Face::SansBold, 44, 30, 55, caption, kInk);
  } else {
    c.FillRoundRectGradient(1, 1, float(width) - 1, float(height) - 1, r, Hex(0x24395C),
                            Hex(0x0E1A2E));
    c.RoundRectFrame(1, 1, float(width) - 1, float(height) - 1, r, 3, Hex(0x7FA6D6));
    c.FillRoundRect(10, 7, float(width) - 10, 30, 12, Hex(0xFFFFFF), 0.08f);
    c.Text(Face::SansBold, 44, 30, 55, caption, kPaper);
  }
  return c.ToImage();
}

// ---- panels ----------------------------------------------------------------------------

// A panel covers 1.8 x 1.2 of the screen's half-extents: 2:1 on a 4:3 screen.
Canvas PanelBase(const char* title) {
  // Returns the canvas with its frame, title and rule already drawn; each panel paints its own
  // content below y = 99.
  Canvas c(1024, 512);
  c.FillRoundRectGradient(2, 2, 1022, 510, 30, kPanelTop, kPanelBottom);
  c.RoundRectFrame(2, 2, 1022, 510, 30, 5, kAmber);
  c.RoundRectFrame(12, 12, 1012, 500, 22, 1.5f, Hex(0x4B6A95));
  c.Text(Face::SansBold, 46, 48, 78, title, kAmber);
  c.FillRect(48, 96, 976, 99, Hex(0x4B6A95));
  return c;
}

// Each line is translated as it is drawn. An empty string draws nothing, but y uses the index, so
// it still leaves a blank line.
void Paragraph(Canvas& c, float x, float y, float lineHeight, float size, const char* const* lines,
               int count, Colour colour) {
  for (int i = 0; i < count; ++i)
    if (lines[i][0] != '\0')
      c.Text(Face::Sans, size, x, y + lineHeight * float(i), Tr(lines[i]), colour);
}

RgbImage PaintAboutPanel() {
  Canvas c = PanelBase(Tr("O GRZE"));
  // TrNoop only marks the texts for the catalog; Paragraph applies Tr.
  static const char* const kLines[] = {
      TrNoop("Trevik to symulator miejskiego autobusu. Prowadzisz autobus po trasie"),
      TrNoop("testowej i obsługujesz przystanki według rozkładu: zatrzymaj się przy"),
      TrNoop("przystanku, otwórz drzwi, poczekaj, aż pasażerowie wysiądą i wsiądą,"),
      TrNoop("zamknij drzwi i jedź dalej. Na pętli wysiadają wszyscy, a wyłączenie"),
      TrNoop("silnika na miejscu końcowym kończy kurs i pokazuje statystyki."),
      "",
      TrNoop("Punkty karne dostajesz za jazdę szybszą niż 65 km/h, za otwarte drzwi"),
      TrNoop("poza przystankiem i za zamykanie drzwi przed pasażerami."),
      "",
      TrNoop("Ustawienia grafiki, dźwięku i sterowania oraz opis klawiszy znajdziesz"),
      TrNoop("w programie Opcje."),
  };
  // The count comes from sizeof, so adding lines needs no other change.
  Paragraph(c, 56, 150, 31, 23, kLines, int(sizeof kLines / sizeof kLines[0]), kPaper);
  DrawBusFront(c, 952, 440, 56, BusLivery::Volvo);
  return c.ToImage();
}

// The key that starts a run with a bus: a key cap with its letter.
void KeyCap(Canvas& c, float x, float y, const char* letter) {
  c.FillRoundRectGradient(x, y, x + 52, y + 52, 9, Hex(0xF4F6FA), Hex(0xB9C2CF));
  c.RoundRectFrame(x, y, x + 52, y + 52, 9, 2.5f, Hex(0x5B6B82));
  c.CentredText(Face::SansBold, 36, x + 26, y + 40, letter, kInk);
}

RgbImage PaintBusesPanel() {
  Canvas c = PanelBase(Tr("AUTOBUSY"));
  // A two-pixel rule at x = 511-513 splits the panel into two columns, one for each bus.
  c.FillRect(511, 118, 513, 484, Hex(0x4B6A95));
  DrawBusSide(c, 60, 268, 400, BusLivery::Volvo);
  DrawBusSide(c, 556, 268, 400, BusLivery::Urbino);
  KeyCap(c, 60, 290, "V");
  KeyCap(c, 556, 290, "S");
  c.Text(Face::SansBold, 34, 126, 328, "Volvo 7000", kAmber);
  c.Text(Face::SansBold, 34, 622, 328, "Urbino 12", kAmber);
  static const char* const kVolvo[] = {
      TrNoop("Niebiesko-biały, z żółtym pasem."),
      TrNoop("Nim jedzie gra z menu, chyba że"),
      TrNoop("w Opcjach wybierzesz Urbino. Od"),
      TrNoop("razu w trasę: gra z literą V."),
  };
  static const char* const kUrbino[] = {
      TrNoop("Żółty, z czerwonym pasem; szybciej"),
      TrNoop("rusza. Wybierz go w Opcjach (strona"),
      TrNoop("Dodatki: autobus w grze z menu) albo"),
      TrNoop("uruchom grę z literą S."),
  };
  // The count 4 must match the length of kVolvo and kUrbino.
  Paragraph(c, 60, 384, 30, 22, kVolvo, 4, kPaper);
  Paragraph(c, 556, 384, 30, 22, kUrbino, 4, kPaper);
  return c.ToImage();
}

RgbImage PaintNewGamePanel() {
  Canvas c = PanelBase(Tr("NOWA GRA"));
  DrawRouteMap(c, 60, 130, 470, 470);
  c.Text(Face::SansBold, 32, 540, 190, Tr("Linia testowa"), kAmber);
  static const char* const kLines[] = {
      TrNoop("Autobus: Volvo7000"),
      "",
      TrNoop("Zatrzymuj się na przystankach,"),
      TrNoop("otwieraj drzwi i pilnuj rozkładu."),
      TrNoop("Nie przekraczaj 65 km/h."),
  };
  // The count 5 must match kLines, including its blank line.
  Paragraph(c, 540, 240, 32, 23, kLines, 5, kPaper);
  c.Text(Face::SansBold, 30, 540, 440, Tr("Trwa ładowanie trasy…"), kAmber);
  return c.ToImage();
}

}  // namespace

bool GenerateMenuPictures(const std::string& root, const std::string& language) {
  // Fonts are checked before anything is painted. Language is set before the first Save, and the
  // language folder is created only when a code is given.
  if (!PictureFontsAvailable()) return false;
  Language = language;
  if (!language.empty() && !MakeFolders(root + "/Dane/Menu/" + language)) return false;
  struct Button {
    const char* caption;
    int width;
    const char* lit;
    const char* plain;
  };
  // Widths are twice the quad widths on a 512-pixel half-width: 0.92 gives 942, 0.68 gives 696 and
  // 0.74 gives about 758.
  const Button buttons[] = {
      {TrNoop("NOWA GRA"), 942, "nowagra_gora.gfx", "nowagra_dol.gfx"},
      {TrNoop("AUTOBUSY"), 942, "autobusy_gora.gfx", "autobusy_dol.gfx"},
      {TrNoop("O GRZE"), 696, "ogrze_gora.gfx", "ogrze_dol.gfx"},
      {TrNoop("WYJŚCIE"), 758, "wyjscie_gora.gfx", "wyjscie_dol.gfx"},
  };
  // The logo and the background carry the subtitle; everything else here carries words too.
  bool ok = Save(root, "logo.gfx", PaintLogo()) && Save(root, "tlo.gfx", PaintBackground());
  // Because of && short-circuiting, nothing is painted or written after the first failed write,
  // and ok stays false.
  for (const Button& b : buttons)
    ok = ok && Save(root, b.lit, PaintButton(Tr(b.caption), b.width, true)) &&
         Save(root, b.plain, PaintButton(Tr(b.caption), b.width, false));
  ok = ok && Save(root, "ogrze.gfx", PaintAboutPanel()) &&
       Save(root, "autobusy.gfx", PaintBusesPanel()) &&
       Save(root, "nowagra.gfx", PaintNewGamePanel());
  return ok;
}
