#pragma once
// What the window shows of the two sides, kept in one place: the organization (bytes or
// 16-bit words), the series the chip kinds are named in, and the current cell. The
// controls that show these (the Organization buttons, the Series box) set them here and
// follow them from here; the grids' models and every feature ask here, so nothing holds a
// copy that could disagree. Each change is told once, and only when the value changes.

#include <QObject>

#include "CellLayout.h"
#include "ChipKind.h"
#include "OrganizationSource.h"

class TViewState : public QObject, public TOrganizationSource {
    Q_OBJECT
public:
    using QObject::QObject;

    TOrganization Organization() const override { return organization_; }
    void SetOrganization(TOrganization organization);
    TSeries Series() const { return series_; }
    void SetSeries(TSeries series);
    // The address (a cell of the organization's view) of the cell last made current in
    // either grid, where F6 and a search go on from.
    int CurrentAddress() const { return currentAddress_; }
    void SetCurrentAddress(int address);

signals:
    void OrganizationChanged(TOrganization organization);
    void SeriesChanged(TSeries series);
    void CurrentAddressChanged(int address);

private:
    TOrganization organization_ = org8;
    TSeries series_ = ser93;
    int currentAddress_ = 0;
};
