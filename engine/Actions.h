#pragma once

// Every action, for code that uses several kinds.
#include "engine/Action.h"
#include "engine/ActionColor.h"
#include "engine/ActionComposite.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionManager.h"
#include "engine/ActionTransform.h"
#include "engine/ActionTween.h"
