#pragma once
// The game-wide event dispatcher: a component announces that something happened (a death, a
// tavern change) with a message kind and one argument, and every registered handler hears it
// at once, inside the send, and decides by the kind whether it cares.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/lifetime.hpp"

enum class MessageKind : std::int32_t {
    None,
    Action_PreBattle,
    Action_PreTempBattle,
    Action_PreSingleBattle,
    Action_StartBattle,
    Action_PreTiGuan,
    Action_ShowResult,
    Action_EndBattle,
    Action_ForceStop,
    Action_GoCity,
    Battle_Exam,
    Battle_Solo,
    Battle_JingXuan,
    Battle_SxWg,
    Battle_LwWg,
    Battle_XjWg,
    Battle_XiJi,
    Battle_CJGBeAtk,
    Battle_Leave,
    Battle_GRBeAtk,
    Unit_LvUp,
    Wave_Baowei,
    Dead,
    Dialog_Interception,
    Task_Get,
    Task_MapJH,
    Story_End,
    Pack_Open,
    Pack_Sell,
    DuanZao_Open,
    Bang_Open,
    Shop_Open,
    HeiShi_Open,
    CJG_Open,
    XW_Open,
    TPGF_Open,
    Shop_WQ_Open,
    Shop_JS_Open,
    Shop_ZZ_Open,
    Shop_CY_Open,
    Shop_Shi_Open,
    Shop_Zyj_Open,
    Skill_Open,
    SkillLearn_Open,
    Skill_Change,
    Song_Open,
    JLSong_Open,
    Zs_Open,
    Zs_Update,
    JL_Open,
    ZB,
    svsdv,
    svsdv_back,
    svsdv_back2,
    tongGuan,
    Task_List_Open,
    SuiCong_Open,
    MenPaiKeyOpen,
    Team_Open,
    Recovery_Open,
    UnitInfo2_Open,
    UnitInfo_Open,
    OtherUnitInfo_Open,
    UnitInfo_Open_Look,
    UnitInfo_Refresh,
    Team_Refresh,
    City_Leave,
    City_Leave_NotCancel,
    City_GetTo,
    Place_Leave,
    All_Task_Finish,
    Update_Citys,
    Status_Gold,
    Status_BaoShi,
    Status_ZhouMu,
    Status_Food,
    Status_Score,
    Status_SED,
    Status_XDZ,
    Status_NuQi,
    Status_All,
    Round_End,
    JuQing_TX,
    Game_Next,
    Chapter_Pause,
    Chapter_Continue,
    TiaoZhan_Finish,
    TTT_Finish,
    MHJT_ZY,
    MHJT_Res,
    MHJT_XT,
    Qjxd,
    SituationAI_Move_Finish,
    SituationAI_Hero_Move,
    ShipLogin,
    BuildChange,
    TavernRemove,
    ShipSailing,
    TavernAdd,
    EntityDead,
    RefreshUnitItem,
    StartFight,
    BesideEntity,
};

// A message as a value: its kind and three argument slots (empty when unused).
struct MessageRecord {
    MessageKind kind = MessageKind::None;
    std::any obj1, obj2, obj3;
};

// A handler: a method bound to its target. Two handlers are equal when they bind the same
// method to the same target. A handler whose target is a scene component goes away with it.
class MessageDelegate {
  public:
    using Function = std::function<void(MessageKind type, const std::any& obj)>;

    //   auto handler = MessageDelegate::Of<&Grass::OnMessage>(this);
    template <auto Method, class T>
    static MessageDelegate Of(T* target) {
        MessageDelegate d;
        d.target_ = target;
        d.method_ = &MethodTag<Method>::id;
        d.call_ = [target](MessageKind type, const std::any& obj) { (target->*Method)(type, obj); };
        if constexpr (std::is_base_of_v<eng::Lifetime, T>) {
            d.life_ = static_cast<const eng::Lifetime*>(target)->Life();
            d.watched_ = true;
        }
        return d;
    }

    bool operator==(const MessageDelegate& o) const {
        return target_ == o.target_ && method_ == o.method_;
    }
    explicit operator bool() const { return static_cast<bool>(call_); }
    // False once a scene object or component it is bound to was destroyed.
    bool TargetAlive() const { return !watched_ || !life_.expired(); }
    void operator()(MessageKind type, const std::any& obj) const { call_(type, obj); }

  private:
    template <auto Method>
    struct MethodTag {
        static inline char id = 0;  // one distinct address per method
    };
    const void* target_ = nullptr;
    const void* method_ = nullptr;
    Function call_;
    std::weak_ptr<eng::LifeToken> life_;
    bool watched_ = false;
};

class MessageBus {
  public:
    // The one bus; it lives for the whole run.
    static MessageBus& GetInstance();
    // Drops the bus and all its handlers (tests start from an empty bus).
    static void ResetInstance();

    // Appends the handler; the same handler may stand in the list more than once.
    void AddListener(const MessageDelegate& handler);
    // Removes the earliest registration equal to the handler; an empty or unknown one is
    // ignored.
    void RemoveListener(const MessageDelegate& handler);
    // Calls every handler registered when the broadcast began, last registered first. A handler
    // removed meanwhile (by itself or another) is not called, one added meanwhile waits for the
    // next broadcast. An error raised by a handler ends the broadcast and reaches the sender.
    void Broadcast(MessageKind kind, const std::any& obj = {});
    // As Broadcast, with the record's kind and a pointer to the record as the argument.
    void BroadcastRecord(const MessageRecord& record);

    // Registrations still standing (the handlers of destroyed components are dropped first).
    std::size_t ListenerCount();

  private:
    struct Entry {
        MessageDelegate handler;
        bool removed = false;
    };
    void DropDeadTargets();
    std::vector<std::shared_ptr<Entry>> entries_;
};
