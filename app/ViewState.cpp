/*
 * Each setter returns early on an equal value and stores before it emits, so a slot reading back
 * gets the new value, and one setting the same value again ends there.
 */
#include "ViewState.h"

void TViewState::SetOrganization(TOrganization organization)
{
    if (organization == organization_)
        return;
    organization_ = organization;
    emit OrganizationChanged(organization);
}

void TViewState::SetSeries(TSeries series)
{
    if (series == series_)
        return;
    series_ = series;
    emit SeriesChanged(series);
}

void TViewState::SetCurrentAddress(int address)
{
    if (address == currentAddress_)
        return;
    currentAddress_ = address;
    emit CurrentAddressChanged(address);
}
