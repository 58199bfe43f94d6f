#include <string>

#include "platform/runtime/convert.h"
#include "platform/runtime/fpu.h"
#include "window/faces.h"
#include "window/form1.h"
#include "window/score.h"

namespace game {

// Scores the click, then cheers. The score lives only as the box's text, which the player may
// have typed: it is read afresh at every use.
void Form1::click(const Face& face) {
    platform::TextBox& target = self_.textBox(face.scoreBox);
    const std::u16string typed = self_.textBox(face.scoreBox).text();
    const double score = platform::rtcR8ValFromBstr(typed);
    // A fault stops the click before anything is written: the box keeps its text.
    const double sum = platform::checkFloatingPoint(score + face.points);
    target.setText(platform::vbaStrR8(sum));

    // The rows judge what reads back from the box, each on its own, so the last match stands.
    for (const CheerRow& row : face.cheers) {
        if (scoreExceeds(self_, face.scoreBox, row.threshold))
            Label1().setCaption(row.message);
    }
}

}  // namespace game
