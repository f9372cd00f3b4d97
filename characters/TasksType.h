#pragma once

// How a task ends: Normal tasks are never finished by a played change; AUTOMATIC and MANUAL tasks end
// when their furniture change (automatic, or chosen in the replacement panel) has played.
enum class TasksType : int { Normal = 0, AUTOMATIC = 1, MANUAL = 2 };
