// Where a view places itself in its parent, and a text in its view.
#pragma once

// Start and End keep the margin. None leaves a view where it is.
enum class Alignment { Start, Center, End, None };
