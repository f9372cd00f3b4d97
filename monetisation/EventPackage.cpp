/*
 * Looks up the rules of the chosen channel; choosing an unknown name leaves the earlier choice
 * standing.
 */
#include "monetisation/EventPackage.h"

const EventChannel* EventPackage::getCurChannel() const {
    auto it = eventChannels.find(currentChannel.value_or("default"));
    return it == eventChannels.end() ? nullptr : &it->second;
}

void EventPackage::setCurchannel(const std::string& name) {
    if (eventChannels.count(name)) currentChannel = name;
}
