// The popup menus of the resource script, whose command ids some questions take as answers.
#pragma once

#include "platform/popupmenu.h"

#include <vector>

// The items of the tracked sub-menu of menu resource `resourceId` (201, 225, 272-277); empty when unknown.
const std::vector<PopupItem>& MenuResource(int resourceId);
