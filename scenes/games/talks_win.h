// The framed windows of the talks and the office: CAniWin draws the frame (title bar with its two
// end pictures, body, double border lines, the question area and the corner button), CSpeechWin
// lays out and draws a question with up to five answers in it, and CTalkWin plays a talk file,
// a graph of CTalkNode questions whose answers lead to other questions or end the talk.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classlib/geometry.h"
#include "scenes/games/gsys_base.h"

namespace playlets {
class ImageObject;
}

enum TalkStream : int {
    kStreamAniWin = 19,
    kStreamSpeechWin = 20,
    kStreamTalkWin = 21,
    kStreamTalkNode = 22,
    kStreamTalks = 23,
};

class CAniWin {
public:
    static constexpr uint16_t kLeftTitle = 378, kRightTitle = 306, kCorner = 297, kCornerPressed = 298;

    virtual ~CAniWin() = default;

    // The frame pictures of the template scene; reported when already attached.
    void attach();
    void detach();
    bool attached() const { return attached_; }
    void hide() { shown_ = false; }
    // The frame; reported and not drawn before a layout.
    void show();
    bool shown() const { return shown_; }

    void setLineColours(uint32_t outer, uint32_t inner) {
        lineOuter_ = outer;
        lineInner_ = inner;
    }
    void setIcon(uint16_t iconId);

    // The corner button: its rectangle (inclusive) after a layout, pressed while held.
    bool cornerHit(int32_t x, int32_t y) const;
    void pressCorner() { cornerPressed_ = true; }
    // True when it was pressed; it is let go either way.
    bool releaseCorner() {
        const bool was = cornerPressed_;
        cornerPressed_ = false;
        return was;
    }
    bool cornerPressed() const { return cornerPressed_; }

    int32_t left() const { return left_; }
    int32_t top() const { return top_; }
    int32_t right() const { return right_; }
    int32_t bottom() const { return bottom_; }
    int32_t questionHeight() const { return questionHeight_; }
    bool constructed() const { return constructed_; }

protected:
    int32_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    int32_t questionHeight_ = 0;
    bool constructed_ = false;
    uint32_t lineOuter_ = 0xFFFFFF, lineInner_ = 0xFFFFFF;
    playlets::ImageObject* leftTitle_ = nullptr;
    playlets::ImageObject* rightTitle_ = nullptr;
    playlets::ImageObject* corner_ = nullptr;
    playlets::ImageObject* cornerDown_ = nullptr;
    playlets::ImageObject* icon_ = nullptr;
    int32_t titleDifference_ = 0;
    bool shown_ = false;
    bool attached_ = false;
    bool cornerPressed_ = false;
    CRect cornerRect_{};
};

class CSpeechWin : public CAniWin {
public:
    static constexpr int kAnswers = 5;

    void setBox(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // A new question; its answers are added after it.
    void loadText(const char* text);
    // False (reported) for a sixth answer.
    bool addVariant(const char* text);
    void layout();
    // The frame, the title, the question and the answers; reported without a box.
    void draw();
    // The answer under the point (1-based), 0 for none.
    int32_t hover(int32_t x, int32_t y);
    void setTitle(uint16_t iconId, const char* text);

    int32_t hovered() const { return hovered_; }
    int32_t answerCount() const { return count_; }
    const std::array<int32_t, kAnswers>& order() const { return order_; }
    std::array<int32_t, kAnswers>& order() { return order_; }
    const CRect& answerRect(int i) const { return answerRects_[size_t(i)]; }
    const CRect& questionRect() const { return questionRect_; }
    const std::vector<std::string>& questionLines() const { return question_; }
    const std::vector<std::string>& answerLines(int i) const { return answers_[size_t(i)]; }
    const std::string& title() const { return title_; }
    bool hasBox() const { return boxLeft_ || boxTop_ || boxRight_ || boxBottom_; }

protected:
    std::vector<std::string> question_;
    std::array<std::vector<std::string>, kAnswers> answers_;
    std::array<int32_t, kAnswers> order_{0, 1, 2, 3, 4};
    std::array<CRect, kAnswers> answerRects_{};
    int32_t count_ = 0;
    int32_t hovered_ = 0;
    int32_t nextY_ = 0;
    int32_t boxLeft_ = 0, boxTop_ = 0, boxRight_ = 0, boxBottom_ = 0;
    std::string title_;
    CRect questionRect_{};
    // Where the pointer was last: a new layout finds the answer under it again.
    int32_t pointerX_ = -1, pointerY_ = -1;
};

// One question of a talk and its answers.
class CTalkNode {
public:
    static constexpr int kAnswers = 10;
    struct Answer {
        std::string text, target;
    };

    // Reported and ignored for a second question.
    bool addQuestion(const std::string& text, const std::string& name);
    // Reported and dropped past the tenth.
    bool addAnswer(const std::string& text, const std::string& target);
    // Null (reported) past the count.
    const Answer* answer(int i) const;
    int answerCount() const { return int(answers_.size()); }
    bool hasQuestion() const { return hasQuestion_; }
    const std::string& question() const { return question_; }
    const std::string& name() const { return name_; }

    // Screen places of the question and the answers; the talks do not use them.
    void FreeLocation();
    bool setQuestionLocation(const CRect& r);
    const CRect& questionLocation() const { return questionLocation_; }

private:
    bool hasQuestion_ = false;
    std::string question_, name_;
    std::vector<Answer> answers_;
    CRect questionLocation_{};
    std::array<CRect, kAnswers> answerLocations_{};
};

class CTalkWin : public CSpeechWin {
public:
    static constexpr int kNodeSlots = 50;

    CTalkWin();
    ~CTalkWin() override;

    // The talk file's nodes; the first is started. False when it has none.
    bool loadScheme(const std::string& file);
    void startNode(int index);
    // Takes the hovered answer: another node, or the end of the talk with the target as result.
    bool pressAnswer();
    bool finished() const { return finished_; }
    // Null when the talk has not ended.
    const char* result() const { return result_ ? result_->c_str() : nullptr; }
    void freeResult() { result_.reset(); }

    int nodeCount() const { return nodeCount_; }
    int currentNode() const { return current_; }
    const CTalkNode* node(int index) const;
    bool loaded() const { return loaded_; }

private:
    void freeNodes();

    bool finished_ = false;
    bool loaded_ = false;
    int current_ = 0;
    int nodeCount_ = 0;
    std::unique_ptr<std::string> result_;
    std::array<std::unique_ptr<CTalkNode>, kNodeSlots> nodes_;
    ScriptSound winSound_;
};
