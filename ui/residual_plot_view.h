// The residual plot of an estimation in a window: paints the geometry the engine computed
// (services/residual_plot.h) with QPainter, north up, equal scale on both axes, the scale bar and
// the height legend below the plan; a point the blunder test flags has a red ring round it. A click
// on a point reports its row.
#pragma once

#include <QPointF>
#include <QString>
#include <QWidget>
#include <vector>

#include "services/residual_plot.h"

class QWidget;

namespace pelorin {

class TResidualPlotView : public QWidget {
  Q_OBJECT
 public:
  explicit TResidualPlotView(QWidget* parent = nullptr);

  void SetPlot(const TResidualPlot& plot, const QString& title);
  const TResidualPlot& Plot() const { return plot_; }
  // Draws point `row` as switched on or off without new residuals (after an estimation that failed).
  void SetPointOn(int row, bool on);

  // Where point `row` is drawn, in widget coordinates; (-1, -1) when the plot has no such row.
  QPointF PointPosition(int row) const;
  // The row of the point drawn nearest to `position` within a few pixels; 0 when none is.
  int RowAt(const QPointF& position) const;
  // Where each point's name is drawn (the plot's points' order), in widget coordinates.
  std::vector<TViewRect> NameRects() const { return NameRects(Frame()); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void pointClicked(int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TPlotFrame Frame() const;
  std::vector<TViewRect> NameRects(const TPlotFrame& frame) const;
  int LegendHeight() const;
  void UpdateDescription();
  QString Flagged() const;

  TResidualPlot plot_;
  QString title_;
};

}  // namespace pelorin
