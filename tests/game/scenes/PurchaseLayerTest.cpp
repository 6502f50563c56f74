// The remove-ads panel inside the real title scene: the price answer and the payment
// outcome in each language → the texts shown, the stored record, the finished
// transactions; restores; the price request that never gets an answer; a purchase made
// while a game runs, or left unfinished by the last run, reported by the next title
// scene; a payment left for later; answers from another thread.
// The store stand-in is scripted; taps go through the GL view.

// STD
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Platform
#include "platform/UserDefaults.h"
#include "platform/services/LocalStoreService.h"
#include "platform/services/ServiceSettings.h"

// Vexel
#include "engine/graphics/VXLabelTTF.h"
#include "engine/base/VXArray.h"
#include "engine/base/VXAutoreleasePool.h"

// Glintor
#include "game/scenes/GameScene.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/PurchaseLayer.h"
#include "game/ui/ModalLayer.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/support/AdPromptsAnswered.h"
#include "tests/support/Paths.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

using platform::LocalStoreService;
using Payment = LocalStoreService::PaymentAnswer;
using Texts = std::vector<std::string>;

// The panel's texts by language: English, traditional and simplified Chinese.
enum Text { Waiting, Disabled, RequestFailed, NotAvailable, Offer, Buy, Restore, Leave, Completed, Ok, TextCount };
// Rows follow the order of kLocales and columns the order of the Text enum, so the two must change
// together. A text left out of a row would be a null pointer, since TextCount fixes each row's
// length.
const char* const kTexts[3][TextCount] = {
    {"Loading...", "In App Purchase is disabled", "Connect to AppStore error", "Not available to buy",
     "Remove advertisement only", "Buy", "Purchased before", "Return", "Purchase Completed", "OK"},
    {"下載中...", "在程序內購買被禁用", "連接到AppStore發生錯誤", "不能購買", "移除廣告只需", "購買", "已經購買", "返回",
     "完成購買", "確定"},
    {"下载中...", "在程序中购买被禁用", "连接到AppStore发生错误", "不能购买", "移除广告只需", "购买", "已经购买", "返回",
     "完成购买", "确定"},
};
// These are the catalogue locales by language index, and relaunchSettings uses the same order for
// LANGUAGE. Index 1, for example, is zh_TW both as the environment value and as the price locale.
const char* const kLocales[3] = {"en_US", "zh_TW", "zh_CN"};

// Where the phone's 320 × 480 design puts the buttons (centre 160, 240).
constexpr CGPoint kRemoveAds = {160, 180}, kBuy = {160, 170}, kRestore = {160, 120}, kReturn = {160, 70};

/// Every label text under node, sorted.
Texts textsIn(VXNode* node) {
    Texts texts;
    // An explicit stack walks the whole subtree, and labels are not treated as leaves. Visiting
    // order does not matter because the result is sorted, and equal texts stay as separate
    // entries.
    std::vector<VXNode*> open{node};
    while (!open.empty()) {
        VXNode* next = open.back();
        open.pop_back();
        if (auto* label = dynamic_cast<VXLabelTTF*>(next)) texts.push_back(label->string());
        if (VXArray* children = next->children())
            for (size_t i = 0; i < children->count(); ++i) open.push_back(static_cast<VXNode*>(children->objectAtIndex(i)));
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Takes its argument by value so that brace lists of expected texts can be compared with textsIn's
// sorted result.
Texts sorted(Texts texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The store and the settings are shared singletons that outlive a scene. Each test row therefore
// calls relaunchSettings first and finishAll last, so no outcome leaks into the next row.
class PurchaseLayerTest : public LaunchedGameTest {
protected:
    void SetUp() override {
        // The base setup runs first because the prompts are answered in its data directory.
        LaunchedGameTest::SetUp();
        // With ads on the title scene starts the privacy chain: a returning player sees no
        // tracking prompt over the panel.
        answerAdPrompts(dataDirectory.path());
        platform::ServiceSettings::setResourceDirectory(glintorResourceDir());
        // The catalogue entry, addPayment and the restore rows all use this one identifier, so
        // they all refer to the same product.
        product = platform::ServiceSettings::shared().identifierPrefix() + ".ad";
    }

    LocalStoreService& store() { return LocalStoreService::shared(); }

    const ScopedEnvironment language{"LANGUAGE"};

    /// The settings of a launch in language, ads on, nothing bought, the store as shipped.
    void relaunchSettings(int language) {
        // The previous title scene goes first: it holds the settings singleton of its launch.
        replaceScene(VXScene::node);
        // Index 1 maps to zh_TW, index 2 to zh_CN, and any other value to en_US.
        setenv("LANGUAGE", language == 1 ? "zh_TW" : language == 2 ? "zh_CN" : "en_US", 1);
        // Removing the record and purging GameControl makes the next sharedGameControl start with
        // ads on, whatever an earlier row bought.
        platform::UserDefaults::shared().removeObjectForKey(GameControl::kAdsRemovedKey);
        GameControl::purgeSharedGameControl();
        store().setCanMakePayments(true);
        store().setProductsAnswer(LocalStoreService::ProductsAnswer::Catalogue);
        store().setCatalogue({{product, 0.99, kLocales[language]}});
        // With no scripted answer, tapping "Buy" shows the store's own confirmation.
        // APurchaseEndedDuringAGame and APaymentLeftForLater answer it by its "Buy" or "Ask Later"
        // button.
        store().setPaymentAnswer(std::nullopt);
    }

    /// Runs the scene make() answers; the scene it replaces is gone once this returns.
    void replaceScene(VXScene* (*make)()) {
        {
            // Scenes made outside a run-loop pass would otherwise live until the test ends.
            VXAutoreleasePool pool;
            // The scene from make() is created while the pool is in scope, so the pool is drained
            // when this block closes, before the frames run.
            app->director()->replaceScene(make());
        }
        // Two frames let the director finish switching to the new scene.
        frames(2);
    }

    /// A new title scene, running.
    MainScene* showTitle() {
        replaceScene(MainScene::scene);
        VXScene* running = app->director()->runningScene();
        // The title layer is assumed to be the scene's first child. The static_cast does not check
        // this.
        return static_cast<MainScene*>(running->children()->objectAtIndex(0));
    }

    /// Options → "Remove Advertisement", and the store's answer.
    MainScene* openPanel() {
        MainScene* title = showTitle();
        // The options menu must be built and drawn for one frame before the tap at kRemoveAds can
        // hit it.
        title->createOptionMenu();
        frame();
        tapGL(kRemoveAds);
        // Three frames give the scripted price answer time to arrive and the panel time to rebuild
        // its texts.
        frames(3);
        return title;
    }

    // Only the panel's display node is read, so the options menu under backgroundLayer is checked
    // on its own.
    Texts panelTexts(MainScene* title) { return textsIn(title->purchaseLayer()->display()); }

    bool adsRemovedRecorded() { return platform::UserDefaults::shared().boolForKey(GameControl::kAdsRemovedKey); }

    /// Finishes what a row left unfinished, so the next row starts clean.
    void finishAll() {
        // The copy is taken first, so the loop does not walk a list that finishTransaction
        // changes.
        const std::vector<platform::StoreTransaction> left = store().unfinishedTransactions();
        for (const platform::StoreTransaction& transaction : left) store().finishTransaction(transaction.identifier);
    }

    /// title's observer reports the unfinished purchase: the alert, ads off, the options without the offer.
    void expectPurchaseReportedBy(MainScene* title) {
        // Three frames let the title scene's observer take the transaction, record it and finish
        // it. The English message assumes the caller relaunched with language 0.
        frames(3);
        EXPECT_TRUE(adsRemovedRecorded());
        EXPECT_FALSE(GameControl::sharedGameControl()->isAdBannerOn());
        EXPECT_TRUE(store().unfinishedTransactions().empty());
        ModalLayer* modal = ModalLayer::sharedModalLayer();
        ASSERT_TRUE(modal->isShowing());
        EXPECT_EQ(modal->screen().message, "Purchase Completed");
        // A completed purchase removes "Remove Advertisement" from the options, leaving two
        // entries.
        EXPECT_EQ(textsIn(title->backgroundLayer()), sorted({"Random Color", "Return"}));
    }

    std::string product;
};

// The test runs 3 languages × 7 rows, for 21 runs of the panel in all.
TEST_F(PurchaseLayerTest, TheStoreAnswerAndThePaymentOutcomeInEachLanguage) {
    enum Setup { Offered, PaymentsOff, RequestFails, NotSold };
    const struct {
        const char* name;
        Setup setup;
        std::vector<Text> panel;           // the panel once the store has answered
        std::optional<Payment> payment;  // tapped "Buy" with this outcome
        bool completed;                  // the success alert, the record, ads off
        // The number of store transactions left unfinished after the row. Only a deferred payment
        // leaves one.
        size_t unfinished;
    } rows[] = {
        {"payments off", PaymentsOff, {Disabled, Leave}, {}, false, 0},
        {"request failed", RequestFails, {RequestFailed, Leave}, {}, false, 0},
        {"not sold", NotSold, {NotAvailable, Leave}, {}, false, 0},
        {"purchased", Offered, {Offer, Buy, Restore, Leave}, Payment::Purchased, true, 0},
        {"failed", Offered, {Offer, Buy, Restore, Leave}, Payment::Failed, false, 0},
        {"cancelled", Offered, {Offer, Buy, Restore, Leave}, Payment::Cancelled, false, 0},
        {"deferred", Offered, {Offer, Buy, Restore, Leave}, Payment::Deferred, false, 1},
    };
    // The price 0.99 formatted in each catalogue locale, in kLocales order.
    const char* const prices[3] = {"$0.99", "NT$0.99", "¥0.99"};
    ModalLayer* modal = ModalLayer::sharedModalLayer();
    for (int language = 0; language < 3; ++language) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + ", language " + std::to_string(language));
            // relaunchSettings sets up the offered case, and each other setup then overrides just
            // one setting.
            relaunchSettings(language);
            store().setCanMakePayments(row.setup != PaymentsOff);
            if (row.setup == RequestFails) store().setProductsAnswer(LocalStoreService::ProductsAnswer::Failure);
            if (row.setup == NotSold) store().setCatalogue({});
            store().setPaymentAnswer(row.payment);

            MainScene* title = openPanel();
            Texts expected;
            // The offer text and the price are joined by one space. For language 0 this gives
            // "Remove advertisement only $0.99".
            for (Text text : row.panel)
                expected.push_back(text == Offer ? std::string(kTexts[language][Offer]) + " " + prices[language]
                                                 : kTexts[language][text]);
            EXPECT_EQ(panelTexts(title), sorted(expected));
            EXPECT_EQ(textsIn(title->backgroundLayer()), Texts{}) << "the options menu is away while the panel is open";

            if (row.payment) {
                tapGL(kBuy);
                // Four frames let the scripted payment answer arrive and the panel close.
                frames(4);
                EXPECT_EQ(panelTexts(title), Texts{});
                // An ASSERT is used so that a missing alert ends the row before screen() is read.
                ASSERT_EQ(modal->isShowing(), row.completed);
                if (row.completed) {
                    EXPECT_EQ(modal->screen().message, kTexts[language][Completed]);
                    ASSERT_EQ(modal->screen().buttons.size(), 1u);
                    EXPECT_EQ(modal->screen().buttons[0].label, kTexts[language][Ok]);
                    // The alert is answered so that the next row does not begin with it on show.
                    EXPECT_TRUE(modal->pressButton(kTexts[language][Ok]));
                }
            } else {
                tapGL(kReturn);
                frame();
                EXPECT_EQ(panelTexts(title), Texts{});
            }
            // The record, the banner and the transaction count must all agree with the row's
            // outcome.
            EXPECT_EQ(adsRemovedRecorded(), row.completed);
            EXPECT_EQ(GameControl::sharedGameControl()->isAdBannerOn(), !row.completed);
            EXPECT_EQ(store().unfinishedTransactions().size(), row.unfinished);
            const Texts options = row.completed ? Texts{"Random Color", "Return"}
                                                : Texts{"Random Color", "Remove Advertisement", "Return"};
            EXPECT_EQ(textsIn(title->backgroundLayer()), options) << "the options menu is back";
            // Rows without a payment compare a nullopt with each outcome, which is false, so in
            // those rows no purchase may be held.
            EXPECT_EQ(title->purchaseLayer()->inAppPurchase() != nullptr, row.payment == Payment::Cancelled ||
                                                                             row.payment == Payment::Deferred)
                << "a purchase that may still end stays held";
            // This closes the deferred row's transaction so the next row starts with none.
            finishAll();
        }
    }
}

TEST_F(PurchaseLayerTest, ACompletedPurchaseKeepsAdsOffInTheNextLaunch) {
    relaunchSettings(0);
    store().setPaymentAnswer(Payment::Purchased);
    openPanel();
    tapGL(kBuy);
    frames(4);
    // Purging re-reads the settings. Ads stay off because the record from the purchase stays in
    // UserDefaults.
    GameControl::purgeSharedGameControl();
    EXPECT_FALSE(GameControl::sharedGameControl()->isAdBannerOn());
}

TEST_F(PurchaseLayerTest, RestoringTellsThePlayerWhatCameBack) {
    enum Owned { Nothing, TheProduct };
    const struct {
        const char* name;
        int language;
        Owned owned;
        LocalStoreService::RestoreAnswer answer;
        const char* message;
        bool recorded;
    } rows[] = {
        // The product is bought in the first "owned" row; the rows before own nothing.
        {"none", 0, Nothing, LocalStoreService::RestoreAnswer::Owned, "No earlier purchase was found", false},
        {"none", 1, Nothing, LocalStoreService::RestoreAnswer::Owned, "沒有找到已購買的項目", false},
        {"none", 2, Nothing, LocalStoreService::RestoreAnswer::Owned, "没有找到已购买的项目", false},
        {"error", 0, Nothing, LocalStoreService::RestoreAnswer::Failure, "Could not restore the purchase", false},
        {"error", 1, Nothing, LocalStoreService::RestoreAnswer::Failure, "無法恢復購買", false},
        {"owned", 0, TheProduct, LocalStoreService::RestoreAnswer::Owned, "Purchase Completed", true},
        {"owned", 2, TheProduct, LocalStoreService::RestoreAnswer::Owned, "完成购买", true},
        {"owned, store error", 2, TheProduct, LocalStoreService::RestoreAnswer::Failure, "无法恢复购买", false},
    };
    ModalLayer* modal = ModalLayer::sharedModalLayer();
    // Rows run in order. Ownership lives in the shared store, and relaunchSettings does not clear
    // it, so from the first "owned" row on, the product stays owned.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + ", language " + std::to_string(row.language));
        relaunchSettings(row.language);
        // The product is bought directly through the store, with no panel. One frame delivers the
        // purchase, and finishAll closes it so the row's unfinished check holds.
        if (row.owned == TheProduct && store().owned().empty()) {
            store().setPaymentAnswer(Payment::Purchased);
            store().addPayment(product);
            frame();
            finishAll();
        }
        // relaunchSettings cleared the ads record, so whether it is recorded reflects this row's
        // restore alone. An owned product with a failed restore records nothing.
        store().setRestoreAnswer(row.answer);
        MainScene* title = openPanel();
        tapGL(kRestore);
        frames(4);
        ASSERT_TRUE(modal->isShowing());
        EXPECT_EQ(modal->screen().message, row.message);
        // After one dismissal nothing may remain, which means the restore queued exactly one
        // alert.
        modal->dismiss();
        EXPECT_FALSE(modal->isShowing()) << "one alert";
        EXPECT_EQ(adsRemovedRecorded(), row.recorded);
        EXPECT_TRUE(store().unfinishedTransactions().empty());
        EXPECT_EQ(title->purchaseLayer()->inAppPurchase(), nullptr);
    }
}

TEST_F(PurchaseLayerTest, APriceRequestWithoutAnswerEndsAfterFifteenSeconds) {
    relaunchSettings(0);
    store().setProductsAnswer(LocalStoreService::ProductsAnswer::NoAnswer);
    MainScene* title = openPanel();
    EXPECT_EQ(panelTexts(title), sorted({"Loading...", "Return"})) << "the way back is there while loading";
    // The timeout is measured from kStart. At 14.8 s the panel must still be loading, and by 15.3
    // s it must have failed.
    framesUntil([&] { return now >= kStart + 14.8; });
    EXPECT_EQ(panelTexts(title), sorted({"Loading...", "Return"}));
    framesUntil([&] { return now >= kStart + 15.3; });
    EXPECT_EQ(panelTexts(title), sorted({"Connect to AppStore error", "Return"}));
    tapGL(kReturn);
    frame();
    EXPECT_EQ(panelTexts(title), Texts{});
    EXPECT_EQ(textsIn(title->backgroundLayer()), sorted({"Random Color", "Remove Advertisement", "Return"}));
}

TEST_F(PurchaseLayerTest, LeavingWhileLoadingLeavesNothingBehind) {
    relaunchSettings(0);
    store().setProductsAnswer(LocalStoreService::ProductsAnswer::NoAnswer);
    MainScene* title = openPanel();
    tapGL(kReturn);
    frame();
    // Waiting until 16 s runs past the 15 s timeout of the request that was left, so a late
    // timeout would show up here.
    framesUntil([&] { return now >= kStart + 16; });
    EXPECT_EQ(panelTexts(title), Texts{}) << "the timeout of a panel left does not reopen it";
    EXPECT_EQ(textsIn(title->backgroundLayer()), sorted({"Random Color", "Remove Advertisement", "Return"}));
}

TEST_F(PurchaseLayerTest, APurchaseEndedDuringAGameIsReportedByTheNextTitleScene) {
    relaunchSettings(0);
    openPanel();
    // There is no scripted answer, so the store's confirmation appears. Its "Buy" is pressed only
    // after a game scene has replaced the title.
    tapGL(kBuy);
    frame();
    ModalLayer* modal = ModalLayer::sharedModalLayer();
    ASSERT_TRUE(modal->isShowing());
    EXPECT_EQ(modal->screen().title, "Confirm Your In-App Purchase");

    replaceScene(GameScene::scene);
    ASSERT_TRUE(modal->pressButton("Buy"));
    frames(4);
    EXPECT_FALSE(adsRemovedRecorded()) << "no title scene, no observer";
    // With no title scene, the transaction stays open until the next title's observer takes it.
    ASSERT_EQ(store().unfinishedTransactions().size(), 1u);
    EXPECT_FALSE(modal->isShowing());

    expectPurchaseReportedBy(showTitle());
}

TEST_F(PurchaseLayerTest, APurchaseTheLastRunDidNotFinishIsReportedByTheFirstTitleScene) {
    {
        // A second store object on the same data directory stands for the previous run. Its
        // deliverer drops every answer, so the purchase is stored but never reported before the
        // object is destroyed.
        LocalStoreService lastRun(dataDirectory.path());
        // The run ends after the payment, before any observer hears of it.
        lastRun.setDeliverer([](std::function<void()>) {});
        lastRun.setPaymentAnswer(Payment::Purchased);
        lastRun.addPayment(product);
    }
    relaunchSettings(0);
    // The shared store reads the transaction that lastRun left in the data directory.
    ASSERT_EQ(store().unfinishedTransactions().size(), 1u);
    EXPECT_FALSE(adsRemovedRecorded());
    expectPurchaseReportedBy(showTitle());
    // A fresh store on the same directory sees nothing open, so the title scene's finish was
    // written to disk.
    EXPECT_TRUE(LocalStoreService(dataDirectory.path()).unfinishedTransactions().empty()) << "not handed over again";
}

TEST_F(PurchaseLayerTest, APaymentLeftForLaterLeavesNothingWaiting) {
    relaunchSettings(0);
    MainScene* title = openPanel();
    tapGL(kBuy);
    frame();
    ModalLayer* modal = ModalLayer::sharedModalLayer();
    // Answering the confirmation with "Ask Later" defers the payment.
    ASSERT_TRUE(modal->pressButton("Ask Later"));
    frames(4);
    EXPECT_FALSE(modal->isShowing());
    EXPECT_FALSE(adsRemovedRecorded());
    EXPECT_EQ(textsIn(title->backgroundLayer()), sorted({"Random Color", "Remove Advertisement", "Return"}));

    title->createOptionMenu();
    frame();
    tapGL(kRemoveAds);
    frames(3);
    EXPECT_EQ(panelTexts(title), sorted({"Remove advertisement only $0.99", "Buy", "Purchased before", "Return"}))
        << "the panel offers the purchase again";
    // A store freshly read from the data directory is used so the check covers what later launches
    // would find.
    EXPECT_TRUE(LocalStoreService(dataDirectory.path()).unfinishedTransactions().empty())
        << "an approval that never comes is not waited for in later launches";
}

TEST_F(PurchaseLayerTest, AnswersFromAnotherThreadWaitForTheMainOne) {
    relaunchSettings(0);
    // Each answer runs on a new thread that is joined at once. The panel changes only after the
    // next frame, so the answer's effect waits for the main loop.
    store().setDeliverer([](std::function<void()> answer) { std::thread(std::move(answer)).join(); });
    store().setPaymentAnswer(Payment::Purchased);
    MainScene* title = showTitle();
    title->createOptionMenu();
    frame();
    tapGL(kRemoveAds);
    // No frame has run since the tap, so the products answer has not reached the panel yet.
    EXPECT_EQ(panelTexts(title), sorted({"Loading...", "Return"})) << "answered on its thread, not shown yet";
    frame();
    EXPECT_EQ(panelTexts(title), sorted({"Remove advertisement only $0.99", "Buy", "Purchased before", "Return"}));
    tapGL(kBuy);
    // The purchase is recorded only after the next frame, not during the tap.
    EXPECT_FALSE(adsRemovedRecorded());
    frame();
    EXPECT_TRUE(adsRemovedRecorded());
    // The shared store outlives this test, so it is given a deliverer that posts answers to the
    // main run loop instead of keeping the joining one.
    store().setDeliverer([](std::function<void()> answer) { platform::RunLoop::main().post(std::move(answer)); });
}

}  // namespace
