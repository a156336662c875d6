/*
 * Turns selector items into organizations and cell addresses into byte spans.
 */
#include "CellLayout.h"

TOrganization OrganizationFromIndex(int itemIndex)
{
    return itemIndex == 0 ? org8 : org16;
}

TByteSpan BytesOfCell(TOrganization organization, int address)
{
    return TByteSpan{CellBytes(organization) * address, CellBytes(organization)};
}
