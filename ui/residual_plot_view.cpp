/*
 * Draws a residual plot with its arrows, height colours, flags, names and legend, and reports a
 * click on a point as the row of that point. SetPlot stores a copy of the plot and asks for a
 * repaint. Frame maps plan coordinates to the widget, and painting, name placement and hit testing
 * all go through it, so a click meets what is drawn at any widget size. The height is split into
 * title, plan and legend; Frame, NameRects and paintEvent each work out this split from the font
 * height and LegendHeight and have to stay in step.
 */
#include "ui/residual_plot_view.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui/ui_text.h"

namespace pelorin {
namespace {

constexpr double kPointRadius = 5;
constexpr double kHitRadius = 9;  // a click this close to a point picks it
constexpr double kHeadLength = 9, kHeadHalfWidth = 3.5;
constexpr int kSide = 10;          // room around the plan for the names beside the points
// Larger than kPointRadius, so a gap of 4 less half the pen's width shows between point and ring.
constexpr double kFlagRadius = 9;  // the ring round a flagged point
const QColor kOffGrey(0x8c, 0x8c, 0x8c);
const QColor kFlagRed(0xd7, 0x19, 0x1c);

void DrawFlagRing(QPainter& p, QPointF at) {
  // Leaves its own pen and an empty brush in the painter, so callers set theirs again afterwards.
  // The empty brush keeps the point's fill visible.
  p.setPen(QPen(kFlagRed, 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(at, kFlagRadius, kFlagRadius);
}

// An arrow from `from` to `to` with a filled head; a residual shorter than the head gets only its
// shaft, so a point that fits exactly shows no arrow at all.
void DrawArrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, bool dashed) {
  QPen pen(colour, 1.6);
  if (dashed) pen.setStyle(Qt::DashLine);
  p.setPen(pen);
  p.drawLine(from, to);
  const QPointF d = to - from;
  const double length = std::hypot(d.x(), d.y());
  // Also keeps the division below away from a length of zero.
  if (length < 2) return;
  // u points along the shaft and n across it. An arrow from (0, 0) to (20, 0) has u = (1, 0) and n
  // = (0, 1), so its head has the tip at (20, 0) and its corners at (11, 3.5) and (11, -3.5).
  const QPointF u = d / length, n(-u.y(), u.x());
  // Between 2 and 9 the head shrinks to the arrow's length, so it never reaches back past the
  // point.
  const double head = std::min(kHeadLength, length);
  QPainterPath path;
  path.moveTo(to);
  path.lineTo(to - u * head + n * kHeadHalfWidth);
  path.lineTo(to - u * head - n * kHeadHalfWidth);
  path.closeSubpath();
  // Without a pen the head gets no outline, which would be dashed for a switched-off point.
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(path);
}

QString LocalNumber(Extended value, int decimals) {
  return QLocale().toString(static_cast<double>(value), 'f', decimals);
}

bool AnyFlagged(const TResidualPlot& plot) {
  // Decides both whether the legend has its extra line and whether LegendHeight reserves room for
  // it.
  return std::any_of(plot.points.begin(), plot.points.end(), [](const auto& q) { return q.flagged; });
}

// "Flagged: w above 3.29" with the desktop's decimal separator.
QString FlaggedLegend(const TResidualPlot& plot) {
  return Tr("Flagged: w above ~Отмечена: w больше ~~Позначена: w більше ") + LocalNumber(plot.criticalValue, 2);
}

}  // namespace

TResidualPlotView::TResidualPlotView(QWidget* parent) : QWidget(parent) {
  setObjectName("residualPlot");
  setAccessibleName(Tr("Residual plot~График рассогласований~~Графік відхилень"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Tells Qt not to clear the background, so paintEvent has to fill the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
}

void TResidualPlotView::SetPlot(const TResidualPlot& plot, const QString& title) {
  plot_ = plot;
  title_ = title;
  UpdateDescription();
  update();
}

void TResidualPlotView::SetPointOn(int row, bool on) {
  // Changes only how the point is drawn; its arrow and colour class stay until the next SetPlot.
  // An unknown row changes nothing.
  for (auto& p : plot_.points)
    if (p.row == row) p.on = on;
  update();
}

void TResidualPlotView::UpdateDescription() {
  // In the language of the moment: the window outlives a change of the interface language.
  setAccessibleName(Tr("Residual plot~График рассогласований~~Графік відхилень"));
  setToolTip(
      Tr("Click a point to select its row~Щелчок по точке выделяет её строку~~Клацання по точці виділяє її рядок"));
  setAccessibleDescription(title_ + ". " + Tr("Scale bar~Масштаб~~Масштаб") + " " +
                           LocalNumber(plot_.scaleBarNumber, plot_.scaleBarDecimals) + " " + Q(plot_.scaleBarUnit) +
                           "; " + Tr("Height residual~Рассогласование по высоте~~Відхилення за висотою") + " \u00b1" +
                           LocalNumber(plot_.heightLimitNumber, plot_.heightLimitDecimals) + " " +
                           Q(plot_.heightLimitUnit) + Flagged());
}

// "; Flagged: w above 3.29: P3, P7" when points are flagged, for a screen reader.
QString TResidualPlotView::Flagged() const {
  QStringList names;
  for (const auto& q : plot_.points)
    if (q.flagged) names << Q(q.name);
  return names.isEmpty() ? QString() : "; " + FlaggedLegend(plot_) + ": " + names.join(", ");
}

std::vector<TViewRect> TResidualPlotView::NameRects(const TPlotFrame& frame) const {
  const QFontMetrics fm = fontMetrics();
  std::vector<TLabelSize> sizes;
  // One size per point in the order of the points, because paintEvent takes each name's rectangle
  // by the point's index.
  for (const auto& q : plot_.points)
    sizes.push_back({static_cast<double>(fm.horizontalAdvance(Q(q.name)) + 2), static_cast<double>(fm.height())});
  const int top = fm.height() + 8;
  // The bounds are the border paintEvent draws round the plan: left 2, the same top, width less 5,
  // and a height ending 2 above the legend. Change both together.
  return PlaceLabels(plot_, frame, sizes, kPointRadius,
                     {2, static_cast<double>(top), static_cast<double>(width() - 5),
                      static_cast<double>(height() - LegendHeight() - top - 2)});
}

// The scale bar's line, the flagged sample's when a point is flagged, and the two of the height scale.
int TResidualPlotView::LegendHeight() const { return (AnyFlagged(plot_) ? 4 : 3) * (fontMetrics().height() + 4) + 6; }

TPlotFrame TResidualPlotView::Frame() const {
  // With a font height of 16, no flagged point and a widget of 420 by 460, the top is 34, the
  // legend takes 66, the bottom is 384 and the plan gets 400 by 350.
  const int top = fontMetrics().height() + 8 + kSide;
  const int bottom = height() - LegendHeight() - kSide;
  // The lower limit of 1 keeps the plan's size positive when the widget is smaller than title and
  // legend.
  return PlotFrame(plot_, kSide, top, std::max(1, width() - 2 * kSide), std::max(1, bottom - top));
}

QSize TResidualPlotView::sizeHint() const { return {420, 460}; }
QSize TResidualPlotView::minimumSizeHint() const { return {260, 240}; }

QPointF TResidualPlotView::PointPosition(int row) const {
  const TPlotFrame f = Frame();
  for (const auto& p : plot_.points)
    if (p.row == row) return {f.ViewX(p.x), f.ViewY(p.y)};
  // Lies outside the widget and means that no point has this row.
  return {-1, -1};
}

int TResidualPlotView::RowAt(const QPointF& position) const {
  const TPlotFrame f = Frame();
  // 0 means that no point was hit, so it cannot serve as the row of a point.
  int best = 0;
  double bestDistance = kHitRadius;
  for (const auto& p : plot_.points) {
    const double d = std::hypot(f.ViewX(p.x) - position.x(), f.ViewY(p.y) - position.y());
    // Starting from kHitRadius, this both limits the reach and finds the nearest point: of two at
    // 4 and 6 the one at 4 wins. At equal distance the later point wins.
    if (d <= bestDistance) {
      bestDistance = d;
      best = p.row;
    }
  }
  return best;
}

void TResidualPlotView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    if (const int row = RowAt(event->position())) emit pointClicked(row);
  QWidget::mousePressEvent(event);
}

void TResidualPlotView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics fm = fontMetrics();
  QFont bold = font();
  bold.setBold(true);
  p.setFont(bold);
  p.setPen(Qt::black);
  p.drawText(QRect(kSide, 4, width() - 2 * kSide, fm.height() + 4), Qt::AlignLeft | Qt::AlignVCenter,
             fm.elidedText(title_, Qt::ElideRight, width() - 2 * kSide));
  p.setFont(font());
  // The legend starts here; below this height the code relies on LegendHeight having counted its
  // lines.
  const int planBottom = height() - LegendHeight();
  p.setPen(QColor(0xd0, 0xd0, 0xd0));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(2, fm.height() + 8, width() - 5, planBottom - fm.height() - 10));

  const TPlotFrame f = Frame();
  const std::vector<TViewRect> names = NameRects(f);
  // Switched-off points first, so the points in use are drawn over them.
  for (const bool on : {false, true}) {
    for (size_t index = 0; index < plot_.points.size(); ++index) {
      const TResidualPlotPoint& q = plot_.points[index];
      if (q.on != on) continue;
      // The arrow's end is also given in plan coordinates, so both ends go through the same frame.
      const QPointF at(f.ViewX(q.x), f.ViewY(q.y)), end(f.ViewX(q.arrowX), f.ViewY(q.arrowY));
      DrawArrow(p, at, end, on ? QColor(Qt::black) : kOffGrey, !on);
      QPen outline(on ? QColor(Qt::black) : kOffGrey, 1);
      if (!on) outline.setStyle(Qt::DotLine);
      p.setPen(outline);
      p.setBrush(on ? QColor(HeightClassColour(q.heightClass)) : QColor(Qt::white));
      // Drawn after the arrow, so the circle covers the start of the shaft.
      p.drawEllipse(at, kPointRadius, kPointRadius);
      if (q.flagged) DrawFlagRing(p, at);
      p.setPen(on ? QColor(Qt::black) : kOffGrey);
      const TViewRect& r = names[index];
      p.drawText(QRectF(r.left, r.top, r.width, r.height), Qt::AlignCenter, Q(q.name));
    }
  }

  // Legend: the scale bar and the switched-off sample, then the height scale.
  const int line = fm.height() + 4;
  // From here on y is the middle of the current legend line; adding half the ascent less 1 gives
  // the baseline that centres the text on it.
  int y = planBottom + 4 + line / 2;
  // Uses the frame's scale, so the bar stays true to the plan when the widget is resized.
  const double bar = static_cast<double>(plot_.scaleBarLength) * f.scale;
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(QPointF(kSide + 2, y), QPointF(kSide + 2 + bar, y));
  p.drawLine(QPointF(kSide + 2, y - 4), QPointF(kSide + 2, y + 4));
  p.drawLine(QPointF(kSide + 2 + bar, y - 4), QPointF(kSide + 2 + bar, y + 4));
  p.setPen(Qt::black);
  const QString barLabel = LocalNumber(plot_.scaleBarNumber, plot_.scaleBarDecimals) + " " + Q(plot_.scaleBarUnit);
  int x = kSide + 2 + static_cast<int>(std::ceil(bar)) + 8;
  p.drawText(QPointF(x, y + fm.ascent() / 2.0 - 1), barLabel);
  x += fm.horizontalAdvance(barLabel) + 24;
  // The sample shares the scale bar's line, so it needs no room of its own in LegendHeight.
  if (std::any_of(plot_.points.begin(), plot_.points.end(), [](const auto& q) { return !q.on; })) {
    p.setPen(QPen(kOffGrey, 1, Qt::DotLine));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(x + kPointRadius, y), kPointRadius, kPointRadius);
    p.setPen(kOffGrey);
    p.drawText(QPointF(x + 2 * kPointRadius + 6, y + fm.ascent() / 2.0 - 1), Tr("Switched off~Исключена~~Виключена"));
  }
  if (AnyFlagged(plot_)) {
    // This step is the fourth line LegendHeight adds under the same condition.
    y += line;
    const QPointF at(kSide + 2 + kFlagRadius, y);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(at, kPointRadius, kPointRadius);
    DrawFlagRing(p, at);
    p.setPen(Qt::black);
    p.drawText(QPointF(kSide + 2 + 2 * kFlagRadius + 6, y + fm.ascent() / 2.0 - 1), FlaggedLegend(plot_));
  }

  y += line;
  p.setPen(Qt::black);
  p.drawText(QPointF(kSide + 2, y + fm.ascent() / 2.0 - 1),
             Tr("Height residual~Рассогласование по высоте~~Відхилення за висотою"));
  y += line;
  const QString limit =
      LocalNumber(plot_.heightLimitNumber, plot_.heightLimitDecimals) + " " + Q(plot_.heightLimitUnit);
  x = kSide + 2;
  p.drawText(QPointF(x, y + fm.ascent() / 2.0 - 1), "-" + limit);
  x += fm.horizontalAdvance("-" + limit) + 6;
  constexpr int kSwatch = 16;
  // Runs through 0, so there are 2 * kHeightClasses + 1 swatches, from the class of the negative
  // limit on the left to that of the positive one on the right. They use the same colour function
  // as the points.
  for (int c = -kHeightClasses; c <= kHeightClasses; ++c) {
    p.setPen(QPen(Qt::black, 0.5));
    p.setBrush(QColor(HeightClassColour(c)));
    p.drawRect(QRectF(x, y - 6, kSwatch, 12));
    x += kSwatch;
  }
  p.setPen(Qt::black);
  p.drawText(QPointF(x + 6, y + fm.ascent() / 2.0 - 1), "+" + limit);
}

}  // namespace pelorin
