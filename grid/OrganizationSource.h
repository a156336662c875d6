#pragma once
// Where the tables ask which organization they show. It is stored once, above the grids
// (the window's view state), and the models and grids ask it whenever they need it: none of
// them keeps a copy that could disagree. Whoever changes it tells the grids at once
// (TStringGrid::OrganizationChanged), which lay themselves out and reset their models.

#include "CellLayout.h"

class TOrganizationSource {
public:
    virtual TOrganization Organization() const = 0;

protected:
    ~TOrganizationSource() = default;
};
