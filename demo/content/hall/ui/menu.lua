-- The menu's script, shipped in the "hall/ui" bundle.
local menu = {}
function menu.start() print("menu from the hall bundle") end
return menu
