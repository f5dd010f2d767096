// The application as the long runs start it on the headless host: a home of
// its own, the recording services, only the given modules on, settings
// saved before the start, and the page asked for on screen once the start
// has settled. One set-up for every bench that drives the real pages.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/main_view_controller.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "host/headless_host.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"
#include "shell/sound_backend.h"
#include "ui/application.h"

struct BenchApp {
    struct Start {
        std::vector<int> modules;               // on, in this order
        std::function<void()> settings;         // sets SettingsDictionary entries; empty: the first start's
        int shown = -1;                         // the module put on screen; -1: the one the start shows
        host::HeadlessOptions options{};
    };

    foundation::TemporaryFolder home;
    foundation::ScopedHomeRoot useHome{home.path()};
    std::unique_ptr<host::HeadlessHost> host;
    std::unique_ptr<ZorvexAppDelegate> delegate;

    BenchApp(const std::string& homeName, const Start& start) : home(homeName) {
        setAlertPresenter(std::make_shared<RecordingAlertPresenter>());
        setUrlOpener(std::make_shared<RecordingUrlOpener>());
        setSoundBackend(std::make_shared<NullSoundBackend>());
        ResetSettingsForTesting();
        foundation::createDirectories(foundation::appDataPath());
        if (start.settings) {
            LoadSettings();
            start.settings();
            SaveSettings();
            ResetSettingsForTesting();
        }
        foundation::Array order;
        for (int module : start.modules) order.append(foundation::Dictionary{{"id", module}, {"states", true}});
        foundation::writePropertyList(MenuOptionsPath(), order);
        host = std::make_unique<host::HeadlessHost>(start.options);
        ZorvexAppDelegate::Options options;
        options.window = host->windowPointer();
        options.installWindowServices = false;
        options.adoptPendingNotifications = false;
        delegate = std::make_unique<ZorvexAppDelegate>(std::move(options));
        ui::Application::shared().reset();
        ui::Application::shared().setDelegate(delegate.get());
        ui::Application::shared().launch();
        host->runPending();
        host->advance(0.5);
        if (start.shown >= 0) delegate->mainViewController()->displayModule(start.shown);
        host->advance(1.0);
        host->finishAnimations();
        host->advance(0.3);
    }
    ~BenchApp() {
        ui::Application::shared().reset();
        delegate.reset();
        host.reset();
    }
    BenchApp(const BenchApp&) = delete;
    BenchApp& operator=(const BenchApp&) = delete;
};
