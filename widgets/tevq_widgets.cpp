/*
 * Small helpers that act directly on the widgets passed in, or compute keys, font weights and
 * widths from their arguments. The beep counter is the only state kept between calls. The variadic
 * functions read QWidget pointers until a null one, so each list must end with a null pointer.
 */
#include "tevq_widgets.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QMoveEvent>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdarg>
#include <cstring>

#include "tevqDesignLayout.h"
#include "tevq_err.h"

namespace {
constexpr int MAX_WIDGETS = 128;
int g_beeps = 0;
}  // namespace

void tevq_setWidgetState(QWidget *widget, int state) {
  if (!widget) return;
  switch (state) {
    case 0: widget->show(); break;
    case 1: widget->hide(); break;
    case 2: widget->setEnabled(true); break;
    case 3: widget->setEnabled(false); break;
    default: break;
  }
}

void tevq_v_setWidgetState(int state, ...) {
  va_list ap;
  va_start(ap, state);
  while (QWidget *w = va_arg(ap, QWidget *)) tevq_setWidgetState(w, state);
  va_end(ap);
}

void tevq_moveBuddy(const QWidget *moved, QWidget *buddy, const QMoveEvent *event) {
  if (!buddy || !event) return;
  // Placed by its window's layout, which places the label too.
  if (moved && tevqDesignLayout::placedHere(moved, event->pos())) return;
  QPoint delta = event->pos() - event->oldPos();
  // A move from (0, 0) counts as the first placement, and a label that already has a position
  // keeps it. Later moves shift it: a widget going from (100, 40) to (105, 40) takes its label
  // from (10, 40) to (15, 40).
  if (event->oldPos() == QPoint(0, 0) && buddy->pos() != QPoint(0, 0)) return;
  buddy->move(buddy->pos() + delta);
}

void tevq_v_setWidgetYPosRelOffset(int y, int *lowest, ...) {
  QWidget *widgets[MAX_WIDGETS];
  int n_widgets = 0;
  va_list ap;
  va_start(ap, lowest);
  while (QWidget *w = va_arg(ap, QWidget *)) {
    TEVQ_ASSERT(n_widgets < MAX_WIDGETS);
    widgets[n_widgets++] = w;
  }
  va_end(ap);
  // With an empty list, lowest is left unwritten.
  if (n_widgets == 0) return;
  int top = widgets[0]->y();
  for (int i = 1; i < n_widgets; ++i) top = std::min(top, widgets[i]->y());
  int low = 0;
  for (int i = 0; i < n_widgets; ++i) {
    int ny = widgets[i]->y() - top + y;
    widgets[i]->move(widgets[i]->x(), ny);
    // The first widget always sets the value, so negative positions work too. For y 10, widgets at
    // 50, 80 and 65 land on 10, 40 and 25, and lowest becomes 40, a top edge.
    if (i == 0 || ny > low) low = ny;
  }
  if (lowest) *lowest = low;
}

int tevq_accelKey(char ch) {
  // isalpha needs a non-negative value, and a plain char may be negative for Latin-1 letters.
  unsigned char c = static_cast<unsigned char>(ch);
  if (c < 128 && isalpha(c)) return toupper(c);  // Qt::Key_A.. equal ASCII capitals
  if (c < 128 && isdigit(c)) return c;
  if (c == '+' || c == '-') return c;
  return 0;
}

char tevq_accelChar(const char *text) {
  if (!text) return 0;
  const char *amp = strchr(text, '&');
  // A "&" at the very end gives the terminating zero, the same as no accelerator.
  return amp ? amp[1] : 0;
}

int tevq_fontWeight(int designWeight) {
  static const struct {
    int design;
    QFont::Weight weight;
  } kWeights[] = {{0, QFont::Thin},    {12, QFont::ExtraLight}, {25, QFont::Light},
                  {50, QFont::Normal}, {57, QFont::Medium},     {63, QFont::DemiBold},
                  {75, QFont::Bold},   {81, QFont::ExtraBold},  {87, QFont::Black}};
  QFont::Weight best = QFont::Normal;
  int distance = 1000;
  for (const auto &w : kWeights) {
    int d = std::abs(designWeight - w.design);
    // The strict comparison gives a tie to the lighter weight: 60 lies 3 from both 57 and 63 and
    // becomes Medium.
    if (d < distance) {
      distance = d;
      best = w.weight;
    }
  }
  return best;
}

void tevq_beep() {
  ++g_beeps;
  QApplication::beep();
}

int tevq_beepCount() { return g_beeps; }

int tevq_titleBarWidth(const QWidget *window) {
  if (!window) return 0;
  QFont f = QApplication::font();
  f.setBold(true);
  const QFontMetrics fm(f);
  // Seven font heights are the allowance beside the title: 200 pixels of text at height 16 give
  // 312.
  return fm.horizontalAdvance(window->windowTitle()) + 7 * fm.height();
}
