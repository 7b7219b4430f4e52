// The main window's left column as a pane of its own: its controls keep their template places in
// it; when the window is shorter than the column the pane scrolls (and brings the control with the
// keyboard focus into view), and when it is taller the growing boxes take the extra height
// (core/dialog/ColumnLayout.h).
#pragma once

#include <QRect>
#include <QScrollArea>
#include <vector>

class CColumnPane : public QScrollArea {
  public:
    // Takes controls (children of the window, placed in its coordinates) into the pane, which sits
    // at the window's top left; growing names the ones that take extra height.
    CColumnPane(QWidget* window, const std::vector<QWidget*>& controls, const std::vector<QWidget*>& growing);

    // The width the column needs, with the scroll bar when the pane is that short.
    int WidthFor(int height) const;
    int NaturalHeight() const { return m_natural.height(); }
    // Places the pane at the window's top left, that high, and its controls for it.
    void Place(int height);

  private:
    void FollowFocus(QWidget* now);

    QWidget* m_pContent;
    std::vector<QWidget*> m_controls;
    std::vector<QRect> m_places;  // the controls' template places, in the pane's content
    std::vector<std::size_t> m_growing;
    QRect m_natural;  // the content at its natural size
};
