#pragma once

class BaseScene;

// Takes a screen that goes away out of the header and tab bar registries.
void forgetSceneBars(BaseScene* scene);
