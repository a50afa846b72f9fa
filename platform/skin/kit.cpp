#include "platform/skin/kit.h"

#include <png.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QPointer>
#include <QThreadPool>
#include <map>
#include <memory>
#include <string>

#include "platform/skin/button.h"
#include "platform/skin/edit_box.h"
#include "platform/skin/gbk.h"
#include "platform/skin/label.h"
#include "platform/skin/list_box.h"
#include "platform/skin/panel.h"
#include "platform/skin/window_skin.h"

namespace skin {
namespace {

// The face the layouts ask for, and the one that stands in for it here. The
// kit names the stand-in itself: asked for a face it lacks, Qt would gather
// that face's fallbacks from fontconfig for every font it loads.
const QString layout_face = from_gbk("\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA");  // 微软雅黑
const QString stand_in_face = QStringLiteral("WenQuanYi Micro Hei");

// Controls by id. Each is kept under its id in UTF-8, as the layouts hold it,
// and in GBK, as the system's own texts hold it.
std::map<std::string, QPointer<QWidget>, std::less<>>& controls() {
  static std::map<std::string, QPointer<QWidget>, std::less<>> by_id;
  return by_id;
}

void keep_control(std::string_view id, QWidget* control) {
  controls()[std::string(id)] = control;
  controls()[to_gbk(QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())))] = control;
}

QColor colour(const QJsonValue& stored, const QColor& absent) {
  return stored.isString() ? QColor(stored.toString()) : absent;
}

// A stored font: face, size in pixels, GDI+ style bits, text alpha,
// rendering mode and the glow's size, colour and alpha; with the control's
// text colour.
TextStyle text_style(const QJsonObject& settings) {
  const QJsonObject stored = settings[QStringLiteral("font")].toObject();
  TextStyle style;
  const QString face = stored[QStringLiteral("face")].toString();
  style.font.setFamily(face.isEmpty() || face == layout_face ? stand_in_face : face);
  const int size = stored[QStringLiteral("size")].toInt();
  style.font.setPixelSize(size < 1 ? 12 : size);
  const int bits = stored[QStringLiteral("style")].toInt();
  style.font.setBold(bits & 1);
  style.font.setItalic(bits & 2);
  style.font.setUnderline(bits & 4);
  style.font.setStrikeOut(bits & 8);
  // The modes 0 to 5 are GDI+'s text rendering hints, of which 2 and 4 do
  // not fit glyphs to the pixel grid, nor does the glow's outline (6).
  // Without a stored font the kit draws anti-aliased (4).
  const int mode = stored[QStringLiteral("mode")].toInt(4);
  if (mode == 1 || mode == 2) style.font.setStyleStrategy(QFont::NoAntialias);
  if (mode == 2 || mode == 4 || mode == 6) {
    style.font.setHintingPreference(QFont::PreferNoHinting);
  }

  const int alpha = stored[QStringLiteral("alpha")].toInt(255);
  style.colour = colour(settings[QStringLiteral("text_colour")], Qt::black);
  style.colour.setAlpha(alpha > 255 ? 254 : qMax(alpha, 0));
  if (mode == 6) {
    style.glow_size = qMax(stored[QStringLiteral("effect_size")].toInt(), 1);
    style.glow_colour = colour(stored[QStringLiteral("effect_colour")], Qt::black);
    style.glow_colour.setAlpha(qBound(0, stored[QStringLiteral("effect_alpha")].toInt(255), 255));
  }
  return style;
}

// `data` decoded by libpng; null when it is no PNG.
QImage decode_png(const QByteArray& data) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  // libpng's state is freed on every way out; freeing it again is allowed.
  const std::unique_ptr<png_image, decltype(&png_image_free)> decoding(&png, &png_image_free);
  if (!png_image_begin_read_from_memory(&png, data.constData(), static_cast<size_t>(data.size()))) {
    return {};
  }
  png.format = PNG_FORMAT_RGBA;
  QImage image(static_cast<int>(png.width), static_cast<int>(png.height), QImage::Format_RGBA8888);
  if (image.isNull() ||
      !png_image_finish_read(&png, nullptr, image.bits(),
                             static_cast<png_int_32>(image.bytesPerLine()), nullptr)) {
    return {};
  }
  return image;
}

// A skin picture, always a PNG, decoded by libpng itself: Qt's image reader
// would first look through the image-format plugins on the disk.
QPixmap picture(const QJsonObject& settings, const char* key) {
  QFile file(settings[QLatin1String(key)].toString());
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QPixmap::fromImage(decode_png(file.readAll()));
}

// Alignment codes of a 3 by 3 grid: code / 3 across, code % 3 down; each
// 0 near, 1 centre, 2 far.
Qt::Alignment grid_alignment(int code) {
  static const Qt::Alignment across[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  static const Qt::Alignment down[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  const int bounded = qBound(0, code, 8);
  return across[bounded / 3] | down[bounded % 3];
}

ButtonLooks button_looks(const QJsonArray& stored) {
  ButtonLooks looks;
  for (size_t look = 0; look < looks.size(); ++look) {
    const QJsonArray colours = stored[static_cast<qsizetype>(look)].toArray();
    for (size_t part = 0; part < looks[look].size(); ++part) {
      looks[look][part] = colour(colours[static_cast<qsizetype>(part)], Qt::transparent);
    }
  }
  return looks;
}

QWidget* make_window_skin(const QJsonObject& settings, QWidget* window) {
  const WindowSkinLook look{colour(settings[QStringLiteral("background")], Qt::black),
                            picture(settings, "minimise"), picture(settings, "close"),
                            text_style(settings),
                            settings[QStringLiteral("title_bar_height")].toInt()};
  return new WindowSkin(look, window);
}

QWidget* make_panel(const QJsonObject& settings, QWidget* parent) {
  const PanelLook look{colour(settings[QStringLiteral("fill")], Qt::transparent),
                       colour(settings[QStringLiteral("border")], Qt::transparent),
                       settings[QStringLiteral("border_width")].toInt(),
                       settings[QStringLiteral("corner_radius")].toInt(),
                       settings[QStringLiteral("dash")].toInt(),
                       settings[QStringLiteral("gap")].toInt()};
  return new Panel(look, parent);
}

QWidget* make_label(const QJsonObject& settings, QWidget* parent) {
  auto* label =
      new Label(text_style(settings), grid_alignment(settings[QStringLiteral("alignment")].toInt()),
                settings[QStringLiteral("wrap")].toBool(), parent);
  label->set_text(settings[QStringLiteral("text")].toString());
  return label;
}

QWidget* make_edit_box(const QJsonObject& settings, QWidget* parent) {
  auto* box = new EditBox(text_style(settings),
                          colour(settings[QStringLiteral("selection_colour")], Qt::blue), parent);
  box->set_text(to_gbk(settings[QStringLiteral("text")].toString()));
  return box;
}

QWidget* make_button(const QJsonObject& settings, QWidget* parent) {
  auto* button = new Button(button_looks(settings[QStringLiteral("looks")].toArray()),
                            text_style(settings), parent);
  button->setText(settings[QStringLiteral("text")].toString());
  return button;
}

QWidget* make_list_box(const QJsonObject& settings, QWidget* parent) {
  return new ListBox(text_style(settings), settings[QStringLiteral("row_height")].toInt(),
                     settings[QStringLiteral("title_height")].toInt(), parent);
}

}  // namespace

void start_kit() {
  // Qt blends each large translucent area on threads of the global pool, as
  // many as the processor has, and starts them at the first paint; for the
  // kit's small windows one is enough.
  QThreadPool::globalInstance()->setMaxThreadCount(1);
  // The kit's default font, also for what Qt draws of its own (scroll bars),
  // so that one face serves the whole window.
  QApplication::setFont(text_style(QJsonObject()).font);
}

void end_kit() { controls().clear(); }

QWidget* make_control(std::string_view kind, std::string_view id, const QRect& place,
                      const QJsonObject& settings, QWidget* parent) {
  QWidget* control = nullptr;
  if (kind == "WindowEx") {
    // The window skin covers its whole window, whatever its stored place.
    control = make_window_skin(settings, parent->window());
  } else {
    if (kind == "ShapeframeEx") control = make_panel(settings, parent);
    if (kind == "LabelEx") control = make_label(settings, parent);
    if (kind == "EditboxEx") control = make_edit_box(settings, parent);
    if (kind == "ButtonEx") control = make_button(settings, parent);
    if (kind == "SuperlistboxEx") control = make_list_box(settings, parent);
    if (control == nullptr) return nullptr;
    control->setGeometry(place);
  }
  keep_control(id, control);
  return control;
}

bool connect_event(QWidget* control, std::string_view event, EventSink raise) {
  if (auto* button = qobject_cast<Button*>(control); button && event == "clicked") {
    QObject::connect(button, &QAbstractButton::clicked, [raise] { raise(0, 0); });
    return true;
  }
  if (auto* list = qobject_cast<ListBox*>(control); list && event == "row_double_clicked") {
    QObject::connect(list, &ListBox::row_double_clicked, raise);
    return true;
  }
  return false;
}

QWidget* find_control(std::string_view id) {
  const auto found = controls().find(id);
  return found == controls().end() ? nullptr : found->second.data();
}

}  // namespace skin
