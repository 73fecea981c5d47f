/*
 * Opens the list balloon hidden and inactive on its layer; showing it later only sets officer,
 * visibility and position.
 */
#include "screens/provisional_list_balloons.h"

void CListBushouBalloon::OpenOnFrame() {
    SetIdAndRect(-1, SViewRect{0, 0, kListBushouBalloonWidth, kListBushouBalloonHeight});
    CCmnWindow::Open();
    SetActive(false);
    SetVisible(false);
}

void CListBushouBalloon::ShowAt(int key, int px, int py) {
    bushouId = key;
    SetVisible(true);
    x = px;
    y = py;
}
