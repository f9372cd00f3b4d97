#pragma once
#include "content/LocalizedItemData.h"
#include "core/YaSingleMono.h"

#include <string>
#include <vector>

// The language table: every visible text is a key into it. Loaded once when the manager starts, from
// the resource server for the device's language (English when that file is unreachable), with a
// packaged Chinese or English copy as fallback. The first instance created is the shared one.
class LanaguageManager : public YaSingleMono<LanaguageManager, SingletonPolicy::FirstKeeps> {
public:
    std::vector<LocalizedItemData> localizedText;
    size_t _listCount = 0;
    bool isReady = false;
    std::string systemLanguage;
    std::string defaultConfigURL;
    std::string missingTextString; // the text of every key before a table has loaded
    // The packaged table of the language, behind the loaded one.
    std::vector<LocalizedItemData> packagedFallback;

    // The text of the last entry with that key; a key that table lacks takes the packaged table's text,
    // then shows itself, so no label turns blank. Before a table has loaded, missingTextString.
    std::string GetLocalizedValue(const std::string& key) const;
    // The key's text from the running manager; the key itself when there is none.
    static std::string Localize(const std::string& key);
    bool GetIsReady() const { return isReady; }
    void InitLanaguageSystem();
    void StartLoadConfigAsset(const std::string& configUrl);
    // Appends the entries of a JSON array; false (logged, nothing changed) for any other text and for
    // a table without one usable entry (an "id" text that is not empty with a "content" text).
    bool ParsingContent(const std::string& _data);

    // The packaged copy for a language name.
    static std::string packagedTableFor(const std::string& language);
    // Whether a language name is shown with the Chinese table (and the Chinese pictures that go with it).
    static bool usesChinese(const std::string& language);

protected:
    void awake() override;
    void start() override;
};
