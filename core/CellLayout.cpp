#include "CellLayout.h"

TOrganization OrganizationFromIndex(int itemIndex)
{
    return itemIndex == 0 ? org8 : org16;
}

TByteSpan BytesOfCell(TOrganization organization, int address)
{
    return organization == org8 ? TByteSpan{address, 1} : TByteSpan{2 * address, 2};
}
