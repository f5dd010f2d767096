// Where the application's servers and web pages are. Nothing is built in:
// the addresses come from the bundle's "server.plist", which ships empty, or
// from the file named by $ZORVEX_SERVER_CONFIG. With no address, the client
// that needs it stays quiet: no request, no alert.
//
//   ServerConfig servers = ServerConfig::current();
//   if (!servers.languagePackBaseURL.empty()) ...
//
// Keys of the file (all strings):
//   "LanguagePackBaseURL"    folder holding languages_config.plist, languages.plist and the packs
//   "NotificationServerURL"  scheme and host of the notices server, e.g. "https://notices.example"
//   "StorePageURL"           the product's store page (rate, update, tell friends)
//   "ProductWebPageURL"      the product's web page (tell friends)
//   "SocialPageURL"          the product's social-network page (share sheet)
//   "SupportMailAddress"     where feedback mails go
//   "UnitDatabaseBaseURL"    folder (ending in "/") holding the unit database's
//                            version.txt and update.db
//   "CurrencyRateServerURL"  scheme and host of the currency rate server; the
//                            rate file is "/currency/save.txt" there
//   "CurrencyQuoteOnlineAURL", "CurrencyQuoteOnlineBURL"
//                            the two online quote services: templates in which
//                            "$from$", "$to$" and "$value$" stand for the
//                            currencies and the amount
//   "ElementInfoURLTemplate"  an element-information page; "{name}" stands for the
//                             element's lower-case name, e.g. "https://elements.example/{name}"
//   "ElementVideoURLTemplate" an element's video page; "{number}" stands for the
//                             three-digit atomic number, e.g. "https://videos.example/videos/{number}.htm"
// An empty template turns its page off.
#pragma once

#include <filesystem>
#include <string>

#include "foundation/value.h"

struct ServerConfig {
    std::string languagePackBaseURL;
    std::string notificationServerURL;
    std::string storePageURL;
    std::string productWebPageURL;
    std::string socialPageURL;
    std::string supportMailAddress;
    std::string unitDatabaseBaseURL;
    std::string currencyRateServerURL;
    std::string currencyQuoteOnlineAURL;
    std::string currencyQuoteOnlineBURL;
    std::string elementInfoURLTemplate;
    std::string elementVideoURLTemplate;
    // The file the addresses were to come from when it could not be read
    // (missing, or no property list: one unescaped "&" spoils a whole XML
    // file); every address is then empty and the user is told which file.
    std::string unreadableFile;

    static ServerConfig fromDictionary(const foundation::Dictionary& dictionary);
    // The file's addresses; all empty (and unreadableFile set) when it is
    // missing or damaged.
    static ServerConfig load(const std::filesystem::path& file);
    // $ZORVEX_SERVER_CONFIG when set, else resourcePath()/server.plist.
    static std::filesystem::path defaultFile();

    // A copy of the process's configuration, read from defaultFile() on
    // first use. Safe from any thread.
    static ServerConfig current();
    // Replaces the process's configuration (tests point it at a loopback
    // server); the next current() answers it.
    static void setCurrent(const ServerConfig& config);
    // Forgets a configuration set or read, so the next current() reads the file.
    static void reset();
};
