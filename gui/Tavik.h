// Tavik widget toolkit: text labels, push buttons, check boxes and the panel.
#pragma once

#include "TavikButton.h"
#include "TavikCheckBox.h"
#include "TavikPanel.h"
#include "TavikPushButton.h"
#include "TavikText.h"
#include "TavikTextPlacement.h"
#include "TavikWidget.h"
