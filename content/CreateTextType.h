#pragma once
#include "platform/core/Component.h"

// Marks whether a label is localised; nothing reads it.
class CreateTextType : public engine::Component {
public:
    enum class TextType { localized = 0, normal = 1 };
    TextType textType = TextType::localized;
};
