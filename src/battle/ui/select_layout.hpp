#pragma once
// A question with two answers whose actions the asker passes in. Answering runs the action
// and nothing more: an action that wants the question gone closes it itself.
#include <functional>
#include <optional>
#include <string>

#include "battle/ui/base_layout.hpp"

namespace eng {
class UiText;
}

using SltCallBack = std::function<void()>;

class SelectLayout : public BaseLayout {
  public:
    // The scene's question layout: the battle and the hub set it to their own when created.
    static inline SelectLayout* instance = nullptr;

    eng::Handle<eng::UiText> text;
    // Child 0 is the first answer's button, child 1 the second's; each has a label below it.
    eng::Handle<eng::Object> sltTr;
    SltCallBack firstChoice;
    SltCallBack secondChoice;

    // Asks the question; without a second answer text the second button is hidden.
    void ShowSelect(const std::string& question, const std::string& firstAnswer,
                    const std::optional<std::string>& secondAnswer, SltCallBack first,
                    SltCallBack second);
    void OnFirstChoice();
    void OnSecondChoice();

    void Awake() override;
    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;

  private:
    void BindAnswers();
    bool answersBound_ = false;
};
