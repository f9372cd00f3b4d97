/*
 * Copies name and type out before moving the row into audioData, which is safe because members
 * initialise in declaration order.
 */
#include "content/AudioInfo.h"

AudioInfo::AudioInfo(AudioData data) : name(data.name), type(data.type), audioData(std::move(data)) {}
