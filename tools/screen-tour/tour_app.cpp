#include "tour_app.h"

#include <cstdio>
#include <cstdlib>

#include "user_checks.h"

#include "foundation/property_list.h"
#include "foundation/run_loop.h"
#include "foundation/user_defaults.h"
#include "shell/audio_fx.h"
#include "shell/language_manager.h"
#include "shell/module_catalogue.h"
#include "shell/notice_transport.h"
#include "shell/remote_notices.h"
#include "shell/server_config.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"
#include "ui/animation.h"
#include "ui/application.h"
#include "ui/view_controller.h"

namespace tour {

namespace {

const char* orientationName(bool landscape) { return landscape ? "landscape" : "portrait"; }

// Every module on, in id order, then the utility items: the order a user
// who switched everything on would have.
void writeAllModulesOn() {
    foundation::Array list;
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 109, 101, 107, 200, 104, 102})
        list.append(foundation::Dictionary{{"id", id}, {"states", true}});
    foundation::createDirectories(foundation::appDataPath());
    foundation::writePropertyList(MenuOptionsPath(), list);
}

}  // namespace

std::string Variant::name() const {
    return std::string(height == ui::ScreenHeight::Phone568 ? "568" : "480") + "-" + orientationName(landscape) +
           "-" + language + "-" + skin + "-mode" + std::to_string(outputMode) +
           (scale == 2 ? std::string() : "-scale" + std::to_string(scale).substr(0, 4));
}

TourApp::TourApp(const Variant& variant, bool reminder) : framesWhileMoving_(variant.framesWhileMoving) {
    useHome_.emplace(home_.path());
    foundation::setResourcePathOverride(std::nullopt);
    // The addresses the menu's feedback, rating and telling-friends items
    // need to be shown, from a file in the tour's own home; every other
    // address stays empty, so no client asks a server for anything, and the
    // pages the items open go to the recording opener below.
    const std::filesystem::path servers = home_.path() / "server.plist";
    foundation::writePropertyList(servers, foundation::Dictionary{
                                               {"SupportMailAddress", "support@example.invalid"},
                                               {"StorePageURL", "https://store.example.invalid/zorvex"},
                                               {"ProductWebPageURL", "https://zorvex.example.invalid"},
                                           });
    ServerConfig::setCurrent(ServerConfig::load(servers));
    setUrlOpener(std::make_shared<RecordingUrlOpener>());
    ResetSoundEffectsForTesting();
    ui::Application::shared().reset();

    // The variant's settings, as a user who chose them would have left them.
    ResetSettingsForTesting();
    LoadSettings();
    SettingsDictionary->set(kSetting_Language, variant.language);
    SettingsDictionary->set(kSetting_Skin, variant.skin);
    SettingsDictionary->set(kSetting_OutputMode, variant.outputMode);
    SkinDictionary->set(SKIN_KEY, variant.skin);
    SaveSettings();
    ResetSettingsForTesting();
    LanguageManager::shared().loadLanguage("");
    writeAllModulesOn();
    if (!reminder) foundation::UserDefaults::standard().setBool(kModuleReminderDontShowAgain, true);

    host::HeadlessOptions hostOptions;
    hostOptions.height = variant.height;
    hostOptions.scale = variant.scale;
    host_ = std::make_unique<host::HeadlessHost>(hostOptions);
    ZorvexAppDelegate::Options options;
    options.window = host_->windowPointer();
    options.notices = std::make_unique<QMConfigNotification>();  // no server: inert
    options.adoptPendingNotifications = false;
    delegate_ = std::make_unique<ZorvexAppDelegate>(std::move(options));
    ui::Application::shared().setDelegate(delegate_.get());
    launched_ = ui::Application::shared().launch();
    host_->runPending();
    settle();
    // The launch screen is reached by launching: a journey to it takes no
    // further step, and is not taken again to come back to it.
    lastStep_ = StepRecord{"launch", nullptr, std::string(), ScreenSignature(host_->window())};
}

TourApp::~TourApp() {
    if (!ui::Application::shared().isTerminated()) ui::Application::shared().reset();
    ui::Animator::shared().cancelAll();
    delegate_.reset();
    host_.reset();
    ui::Application::shared().reset();
    ui::Application::shared().setDelegate(nullptr);
    foundation::RunLoop::main().clear();
    setAlertPresenter(nullptr);
    setUrlOpener(nullptr);
    ServerConfig::reset();
    useHome_.reset();
}

void TourApp::settle() {
    if (framesWhileMoving_) {
        for (int frame = 0; frame < 40; ++frame) {
            host_->advance(1.0 / 30);
            host_->window().renderFrame();
        }
    }
    host_->advance(1.0);
    host_->finishAnimations();
    host_->advance(0.3);
    host_->finishAnimations();
}

bool TourApp::takeStep(const std::string& what, std::function<bool(TourApp&)> step) {
    StepRecord record{what, step, ScreenSignature(host_->window()), {}};
    passed_.push_back(record.before);
    const bool taken = step(*this);
    // ZORVEX_TOUR_TRACE=1 lists the steps, to see where a journey stops.
    static const bool trace = std::getenv("ZORVEX_TOUR_TRACE") != nullptr;
    if (trace) std::fprintf(stderr, "tour step: %s%s\n", what.c_str(), taken ? "" : " (not taken)");
    if (!taken) return false;
    record.after = ScreenSignature(host_->window());
    steps_.push_back(record);
    lastStep_ = std::move(record);
    return true;
}

bool TourApp::turns() {
    const unsigned landscape = ui::kInterfaceOrientationMaskLandscapeLeft | ui::kInterfaceOrientationMaskLandscapeRight;
    return (host_->window().topSupportedInterfaceOrientations() & landscape) != 0;
}

bool TourApp::turnToLandscape() {
    if (!turns()) return false;
    host_->rotate(ui::InterfaceOrientation::Landscape);
    settle();
    return true;
}

}  // namespace tour
